# Everything comes from the system; packages.txt lists the Debian packages.

find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(fmt REQUIRED)
find_package(glm REQUIRED)
find_package(spdlog REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(Protobuf REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(SQLiteCpp REQUIRED)
find_program(PYTHON python3 HINTS /usr/bin REQUIRED)

pkg_check_modules(Host REQUIRED IMPORTED_TARGET sdl2 libpng glesv2 stb)
# These two are loaded when first needed (Platform/Core/SharedLibrary.h), so only their headers take part in the build.
pkg_check_modules(Mixer REQUIRED SDL2_mixer)
pkg_check_modules(Text REQUIRED IMPORTED_TARGET freetype2 harfbuzz libunibreak)
pkg_check_modules(Box2D REQUIRED IMPORTED_TARGET box2d)
pkg_check_modules(Curl REQUIRED libcurl)
pkg_check_modules(Pugi REQUIRED IMPORTED_TARGET pugixml)
pkg_check_modules(Re2 REQUIRED IMPORTED_TARGET re2)
pkg_check_modules(Sqlite REQUIRED IMPORTED_TARGET sqlite3)

if(QH_BUILD_TESTS)
    find_package(GTest REQUIRED)
    pkg_check_modules(Gl REQUIRED IMPORTED_TARGET sdl2 glesv2)
    pkg_check_modules(Httplib REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
