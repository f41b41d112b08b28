# Helpers that keep target definitions short: each folder's sources are
# globbed, so adding a file never means editing a CMakeLists.

# quillmere_glob_sources(<out-var> <dir>...): all .cpp/.h below the folders.
function(quillmere_glob_sources out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# Standard-library headers every target precompiles once.
set(QUILLMERE_STD_PCH
  <algorithm> <array> <chrono> <cstdint> <functional> <map> <memory>
  <optional> <string> <string_view> <unordered_map> <utility> <variant> <vector>)

# quillmere_glob_resources(<out-var>): every file the bundle carries.
function(quillmere_glob_resources out)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/resources/Info.plist ${CMAKE_SOURCE_DIR}/resources/bundle/*)
  set(${out} ${found} PARENT_SCOPE)
endfunction()
