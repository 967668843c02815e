# The content build keeps track of its own inputs, so it runs every time and is quick when nothing changed.

add_custom_target(assets ALL
    COMMAND ${PYTHON} -B ${PROJECT_SOURCE_DIR}/tools/content/build_assets.py
            ${PROJECT_SOURCE_DIR}/assets ${PROJECT_BINARY_DIR}/assets
    COMMENT "Building the content")
