# The wire messages: proto/<name>.proto becomes <proto/<name>.pb.h> in the build folder.

file(GLOB schemas CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/proto/*.proto)
set(generated ${PROJECT_BINARY_DIR}/generated)
list(TRANSFORM schemas REPLACE "(.*)\\.proto" "${generated}/\\1.pb.cc" OUTPUT_VARIABLE message_sources)
list(TRANSFORM schemas REPLACE "(.*)\\.proto" "${generated}/\\1.pb.h" OUTPUT_VARIABLE message_headers)
list(TRANSFORM schemas REPLACE "(.*)\\.proto" "<\\1.pb.h>" OUTPUT_VARIABLE QH_MESSAGE_HEADERS)

file(MAKE_DIRECTORY ${generated})
add_custom_command(
    OUTPUT ${message_sources} ${message_headers}
    COMMAND protobuf::protoc --cpp_out=${generated} ${schemas}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    DEPENDS ${schemas}
    COMMENT "Compiling the wire schema")

add_library(Messages STATIC ${message_sources})
target_include_directories(Messages PUBLIC ${generated})
target_link_libraries(Messages PUBLIC protobuf::libprotobuf)
target_compile_options(Messages PRIVATE -w)

target_precompile_headers(GameProto PRIVATE ${QH_MESSAGE_HEADERS})
target_precompile_headers(GameLogic PRIVATE ${QH_MESSAGE_HEADERS})
