# Writes the desktop entry at install time, when the prefix is known:
# QUILLMERE_ENTRY_TEMPLATE and QUILLMERE_INSTALL_BUNDLE come from the install
# rules, CMAKE_INSTALL_PREFIX and DESTDIR from the install itself.
set(program "${CMAKE_INSTALL_PREFIX}/${QUILLMERE_INSTALL_BUNDLE}/MacOS/Quillmere")
# The entry's Exec line quotes a path with spaces or shell characters; the
# characters that would need escaping twice over are refused instead.
if(program MATCHES "[\"`$\\\\\n]")
  message(FATAL_ERROR "A desktop entry cannot name the program at ${program}: choose another install prefix.")
endif()
string(REPLACE "%" "%%" program "${program}")
if(program MATCHES "[ \t'<>~|&;*?#()]")
  set(program "\"${program}\"")
endif()
set(QUILLMERE_INSTALLED_EXECUTABLE "${program}")
set(entry "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/quillmere.desktop")
message(STATUS "Installing: ${entry}")
configure_file("${QUILLMERE_ENTRY_TEMPLATE}" "${entry}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
