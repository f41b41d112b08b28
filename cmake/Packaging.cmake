# `cpack -G DEB` in the build folder makes quillmere_<version>_<arch>.deb from
# the install rules, for `apt install ./quillmere_*.deb`: apt fetches what the
# programs need, dpkg's triggers refresh the desktop's type, menu and icon
# caches, and `apt remove quillmere` takes every file away again.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmere)
set(CPACK_PACKAGE_VENDOR Quillmere)
set(CPACK_PACKAGE_CONTACT "Quillmere")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Clipboard history and screenshots from the panel")
set(CPACK_PACKAGE_DESCRIPTION
  "A menu-bar utility: a searchable clipboard history with collections, pins, snippets and a paste stack; screenshots with an annotation editor, backgrounds, watermarks and redaction; screen recording; menu bar tools and a system monitor; and quillmere-mcp, a read-only MCP server for local AI clients.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The libraries the programs link come from dpkg-shlibdeps; what they load
# or read at run time is named here: Qt's platform plugins, the text
# recognition languages of the four interface languages, and, recommended,
# the faces, sounds and helpers the interface uses.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qt6-qpa-plugins, tesseract-ocr-eng, tesseract-ocr-chi-sim, tesseract-ocr-jpn, tesseract-ocr-deu")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "qt6-image-formats-plugins, fonts-noto-cjk, fonts-inter, sound-theme-freedesktop, libcanberra-pulse, xdg-utils")
include(CPack)
