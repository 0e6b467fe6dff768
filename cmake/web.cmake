# The web build (Emscripten's toolchain): the libraries come from scripts/web-libs' folder,
# built from Debian's sources; the header-only ones are the Debian -dev packages linked into it.
set(PURSUIT_WEB_LIBS "" CACHE PATH "Where scripts/web-libs installed the libraries for the web")
if(NOT IS_DIRECTORY "${PURSUIT_WEB_LIBS}/lib")
  message(FATAL_ERROR "PURSUIT_WEB_LIBS must name the folder scripts/web-libs prints (scripts/web sets it)")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${PURSUIT_WEB_LIBS}")
list(APPEND CMAKE_PREFIX_PATH "${PURSUIT_WEB_LIBS}")
set(ENV{PKG_CONFIG_LIBDIR} "${PURSUIT_WEB_LIBS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# The C++ standard library Emscripten brings lacks <coroutine> and float to_chars/from_chars;
# engine/core/web_compat fills them in.
# EM_ASM names its arguments $0, $1...
# WebAssembly's own exceptions (Node 18, Chromium 95, Safari 15.2 have them) cost nothing until one
# is thrown; Emscripten's JavaScript ones wrapped every call that may throw in a call out to
# JavaScript. SIMD (Chromium 91, Safari 16.4) vectorizes loops of independent lanes, the matrix
# products first, with the same results.
add_compile_options(-fwasm-exceptions -msimd128 -Wno-deprecated-experimental-coroutine
                    -Wno-unknown-warning-option -Wno-dollar-in-identifier-extension)
# Binaryen otherwise inlines every function with one caller, however large, into that caller: the
# engine's whole frame ended up inside the headless runner's main(), which runs once, so V8 never
# compiled it with its optimizing tier (it tiers up a function for its next call).
add_link_options(-fwasm-exceptions -msimd128 -sBINARYEN_EXTRA_PASSES=--one-caller-inline-max-function-size=200)
include_directories(SYSTEM "${PROJECT_SOURCE_DIR}/engine/core/web_compat")

# Ours, not the config files Emscripten ships for its downloading ports.
find_package(SDL2 CONFIG REQUIRED PATHS "${PURSUIT_WEB_LIBS}/lib/cmake/SDL2" NO_DEFAULT_PATH)
find_package(SDL2_ttf CONFIG REQUIRED PATHS "${PURSUIT_WEB_LIBS}/lib/cmake/SDL2_ttf" NO_DEFAULT_PATH)
find_package(SQLite3 REQUIRED)
find_package(Freetype REQUIRED)
# SDL2_ttf's static library needs FreeType, which its config file does not name.
if(TARGET SDL2_ttf::SDL2_ttf-static AND NOT TARGET SDL2_ttf::SDL2_ttf)
  add_library(SDL2_ttf::SDL2_ttf ALIAS SDL2_ttf::SDL2_ttf-static)
endif()
if(TARGET SDL2::SDL2-static AND NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 ALIAS SDL2::SDL2-static)
endif()
set_property(TARGET SDL2_ttf::SDL2_ttf-static APPEND PROPERTY INTERFACE_LINK_LIBRARIES Freetype::Freetype)

set(web_include "${PURSUIT_WEB_LIBS}/include")
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE "${web_include}")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${web_include}")
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE "${web_include}")
# spdlog header-only over Debian's fmt, itself header-only.
add_library(spdlog::spdlog INTERFACE IMPORTED)
target_include_directories(spdlog::spdlog SYSTEM INTERFACE "${web_include}")
target_compile_definitions(spdlog::spdlog INTERFACE SPDLOG_HEADER_ONLY SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)

# What the native build generates (the baked navigation meshes) comes from its host tool.
set(PURSUIT_HOST_BAKED_NAV_MESHES "" CACHE FILEPATH "baked_nav_meshes.cpp made by the native build's host tool")
add_compile_definitions(PURSUIT_NO_THREADS)  # the page is built without -pthread
# Emscripten's JS optimizer needs Debian's acorn, which a Node not from Debian does not look for.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
