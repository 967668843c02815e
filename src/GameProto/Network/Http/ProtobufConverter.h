#pragma once

#include "GameProto/Network/Messages.h"

#include <stdexcept>

/// Between messages and the JSON of the HTTP interface. Every reading function throws `std::runtime_error` on input
/// that does not fit, naming the field.
namespace GameProto::ProtobufConverter {

/// How member names are compared with field names.
bool SameIgnoringCase(std::string_view left, std::string_view right);

/// Fills `message` from a JSON object. Members match fields whatever their letter case, and unknown ones are ignored.
/// Numbers may come as decimal text, which keeps 64-bit values exact; enumerations as numbers or names; maps as
/// objects. Null leaves a message, list, map or optional field absent, and is an error anywhere else.
void ReadJson(std::string_view json, NetMessage& message);

template <class T>
T JsonToProtobuf(std::string_view json) {
    T message;
    ReadJson(json, message);
    return message;
}

template <class T>
T BinaryToProtobuf(std::string_view bytes) {
    T message;
    if (!Decode(message, bytes))
        throw std::runtime_error("the bytes are not a " + message.GetTypeName());
    return message;
}

/// The diagnostic form, with enumerations by name.
std::string ProtobufToJson(const NetMessage& message);

/// The same with enumerations as numbers.
std::string ProtobufToJsonEnumInt(const NetMessage& message);

} // namespace GameProto::ProtobufConverter
