# The configuration tables: the schema becomes "GameProto/GenConfig/*.h" in the build folder. It is generated while
# configuring, since the list of outputs depends on the schema.

set(table_schema ${PROJECT_SOURCE_DIR}/src/GameProto/Config/Tables.schema)
set(table_generator ${PROJECT_SOURCE_DIR}/tools/tablegen/tablegen.py)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table_schema} ${table_generator})

execute_process(
    COMMAND ${PYTHON} -B ${table_generator} ${table_schema} ${PROJECT_BINARY_DIR}/generated
    COMMAND_ERROR_IS_FATAL ANY)
target_sources(GameProto PRIVATE ${PROJECT_BINARY_DIR}/generated/GameProto/GenConfig/Tables.cpp)
