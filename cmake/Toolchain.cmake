# Compiler and linker settings for everything that is built here.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})

# Line tables are enough for stack traces, and full debug information doubles the build time.
set(CMAKE_CXX_FLAGS_DEBUG "-g1")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")

add_compile_options(-Wall -Wextra -Wno-missing-field-initializers -Wno-missing-braces -Wno-unused-parameter)
# Vec2 has a copy constructor but is as cheap to copy as a number.
add_compile_options(-Wno-range-loop-construct)
# A run must repeat exactly on every machine, and fused multiply-adds round differently.
add_compile_options(-ffp-contract=off)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Only here: the warnings of a compiler that CI does not use must not stop a player's build.
    add_compile_options(-Werror)
    # It takes what std::stable_sort does inside libstdc++ 12 for our use of a deprecated function.
    add_compile_options(-Wno-deprecated-declarations)
    # Lets ccache keep precompiled headers.
    add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
endif()

if(QH_SANITIZE)
    # -O1 is the level the sanitizers are made for: it keeps every check and runs the tests several times faster.
    add_compile_options(-O1 -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()
if(QH_THREAD_SANITIZE)
    if(QH_SANITIZE)
        message(FATAL_ERROR "ThreadSanitizer cannot share a program with AddressSanitizer: pick one of them")
    endif()
    add_compile_options(-O1 -fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()

find_program(CCACHE ccache)
if(CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime CCACHE_DEPEND=1 ${CCACHE})
endif()

find_program(MOLD mold)
if(MOLD)
    add_link_options(-fuse-ld=mold)
endif()
