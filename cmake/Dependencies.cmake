# Third-party libraries, all from Debian packages (see the README).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(EXPAT REQUIRED)
find_package(ZLIB REQUIRED)
find_package(JPEG REQUIRED)
find_package(OpenGL REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)

# libmng ships no pkg-config file.
find_path(MNG_INCLUDE_DIR libmng.h REQUIRED)
find_library(MNG_LIBRARY mng REQUIRED)
add_library(brax_mng INTERFACE)
target_include_directories(brax_mng INTERFACE ${MNG_INCLUDE_DIR})
target_link_libraries(brax_mng INTERFACE ${MNG_LIBRARY})

# rapidjson is header-only.
find_path(RAPIDJSON_INCLUDE_DIR rapidjson/document.h REQUIRED)
add_library(brax_rapidjson INTERFACE)
target_include_directories(brax_rapidjson INTERFACE ${RAPIDJSON_INCLUDE_DIR})
