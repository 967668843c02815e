# The layers of the game and the programs made of them.

set(QH_STANDARD_HEADERS
    <algorithm> <array> <chrono> <cmath> <coroutine> <deque> <filesystem> <functional> <map> <memory> <optional>
    <set> <span> <string> <unordered_map> <unordered_set> <variant> <vector> <fmt/format.h> <glm/vec2.hpp>
    <glm/common.hpp> <glm/geometric.hpp>)

# qh_add_layer(<name> [BELOW <layer>] [PUBLIC <library>...] [PRIVATE <library>...])
#
# A layer is every source under src/<name>. It is an object library because components register themselves, and an
# archive would drop those that only a template names. Programs link <name>Linked, which carries the objects of the
# layer and of all below it.
function(qh_add_layer name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "BELOW" "PUBLIC;PRIVATE")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${name}/*.cpp)
    add_library(${name} OBJECT ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(${name} PUBLIC ${arg_BELOW} ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
    target_precompile_headers(${name} PRIVATE ${QH_STANDARD_HEADERS})

    add_library(${name}Linked INTERFACE)
    target_link_libraries(${name}Linked INTERFACE ${name} "$<FILTER:$<TARGET_OBJECTS:${name}>,EXCLUDE,gch$>")
    if(arg_BELOW)
        target_link_libraries(${name}Linked INTERFACE ${arg_BELOW}Linked)
    endif()
endfunction()

# qh_add_program(<name> <top layer> <source>...)
function(qh_add_program name layer)
    add_executable(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE ${layer}Linked)
    target_compile_definitions(${name} PRIVATE QH_VERSION="${PROJECT_VERSION}")
    add_dependencies(${name} assets)
    if(QH_SANITIZE OR QH_THREAD_SANITIZE)
        target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/KeepLibrariesLoaded.cpp)
    endif()
    if(QH_THREAD_SANITIZE)
        target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/ThreadSanitizerOptions.cpp)
        set_source_files_properties(${PROJECT_SOURCE_DIR}/cmake/ThreadSanitizerOptions.cpp PROPERTIES
            COMPILE_DEFINITIONS QH_TSAN_SUPPRESSIONS="${PROJECT_SOURCE_DIR}/cmake/ThreadSanitizer.supp")
    endif()
endfunction()

# All layers share one include folder, so the compiler cannot tell that includes run one way.
add_custom_target(includes ALL
    COMMAND ${PYTHON} -B ${PROJECT_SOURCE_DIR}/tools/check_includes.py ${PROJECT_SOURCE_DIR}
    COMMENT "Checking the direction of the includes")
