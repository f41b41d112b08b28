# Every external library, found once for all targets.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
pkg_check_modules(PLIST REQUIRED IMPORTED_TARGET libplist-2.0)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(TURBOJPEG REQUIRED IMPORTED_TARGET libturbojpeg)
pkg_check_modules(TIFF REQUIRED IMPORTED_TARGET libtiff-4)
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavcodec libavformat libavutil libswscale libswresample)
pkg_check_modules(TESSERACT REQUIRED IMPORTED_TARGET tesseract)
pkg_check_modules(IMAGEQUANT REQUIRED IMPORTED_TARGET imagequant)
pkg_check_modules(HEIF REQUIRED IMPORTED_TARGET libheif)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(ZXing REQUIRED)
find_package(GIF REQUIRED)
find_package(Threads REQUIRED)
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Network Svg DBus Test)
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET
  xcb xcb-xtest xcb-xinput xcb-xkb xcb-res xcb-shm xcb-randr xcb-composite xcb-ewmh xcb-shape xcb-xfixes
  xkbcommon xkbcommon-x11)
# Qt's display connection, as Xlib and GLib's main loop see it.
pkg_check_modules(QTLOOP REQUIRED IMPORTED_TARGET x11 glib-2.0)
pkg_check_modules(CANBERRA REQUIRED IMPORTED_TARGET libcanberra)
pkg_check_modules(PULSE REQUIRED IMPORTED_TARGET libpulse-simple)
find_library(PHONENUMBER_LIBRARY phonenumber REQUIRED)

# The archives a short-lived program links instead of the shared libraries:
# it would otherwise bind every symbol of ICU, libcrypto, SQLite and the
# picture codecs at each start, whether or not its work touches them. ICU's
# data comes linked in too: referenced from a shared library, the loader
# would copy all of it into the program at start.
foreach(archive icui18n icuuc icudata sqlite3 crypto png16 turbojpeg z)
  string(TOUPPER ${archive} upper)
  find_library(${upper}_ARCHIVE NAMES lib${archive}.a REQUIRED)
  list(APPEND QUILLMERE_STATIC_ARCHIVES ${${upper}_ARCHIVE})
endforeach()
add_library(quillmere_static_deps INTERFACE)
target_link_libraries(quillmere_static_deps INTERFACE
  ${QUILLMERE_STATIC_ARCHIVES} ${CMAKE_DL_LIBS} m Threads::Threads)
