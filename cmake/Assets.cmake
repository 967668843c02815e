# The content build keeps track of its own inputs, so it runs every time and is quick when nothing changed.

# Rewrites the rendered drawings unfiltered, which the game decodes in half the time (see its header).
add_executable(unfiltered-png tools/content/unfiltered_png.cpp)
target_link_libraries(unfiltered-png PRIVATE PkgConfig::Host)

add_custom_target(assets ALL
    COMMAND ${CMAKE_COMMAND} -E env QH_UNFILTERED_PNG=$<TARGET_FILE:unfiltered-png>
            ${PYTHON} -B ${PROJECT_SOURCE_DIR}/tools/content/build_assets.py
            ${PROJECT_SOURCE_DIR}/assets ${PROJECT_BINARY_DIR}/assets
    COMMENT "Building the content")
add_dependencies(assets unfiltered-png)
