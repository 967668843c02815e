/*
 * Fills messages from JSON by walking the parsed tree along the message's descriptor. ReadObject
 * pairs members with fields, ReadField deals with null, maps and lists, and ReadValue converts a
 * single value, going back to ReadObject for a nested message. ReadJson starts the walk and folds
 * repeated keys once it is complete. A value that does not fit throws from wherever it is met,
 * which leaves the message partly filled. Writing is left to ToJson.
 */
#include "GameProto/Network/Http/ProtobufConverter.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <charconv>

namespace GameProto::ProtobufConverter {
namespace {

using Field = google::protobuf::FieldDescriptor;
using Json = nlohmann::ordered_json; // Ordered maps take their order from the text.

[[noreturn]] void Refuse(const Field& field, std::string_view expected) {
    throw std::runtime_error(fmt::format("{} must be {}", field.full_name(), expected));
}

/// Reads the digits as they were written, so that nothing is rounded and overflow is noticed.
template <class Number>
Number ReadNumber(const Json& value, const Field& field) {
    // Any other kind of value becomes an empty text, which from_chars rejects, so that true or an
    // object is refused below.
    const std::string text = value.is_string() ? value.get<std::string>() : value.is_number() ? value.dump() : "";
    Number number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    const std::string_view rest(end, text.data() + text.size());
    // The number must use up the text, except for a trailing ".0": for an integer, 5.0 and 1e3
    // (dumped as 1000.0) pass, while 5.5 and "12a" are refused. 3000000000 sets the range error
    // for 32 bits.
    if (error != std::errc() || !(rest.empty() || rest == ".0"))
        Refuse(field, "a number within its range");
    return number;
}

// Accepts the declared name or the short form of TextName, so both "LoginAccountType_Apple" and
// "apple" work. Text that is no name goes on to ReadNumber, where "3" becomes 3 and an unknown
// name is refused. A number is not checked against the declared values.
int ReadEnum(const Json& value, const Field& field) {
    const auto& type = *field.enum_type();
    for (int index = 0; value.is_string() && index < type.value_count(); ++index) {
        const auto& name = value.get_ref<const std::string&>();
        const int number = type.value(index)->number();
        if (SameIgnoringCase(name, type.value(index)->name()) || SameIgnoringCase(name, TextName(type, number)))
            return number;
    }
    return ReadNumber<int32_t>(value, field);
}

void ReadObject(const Json& object, NetMessage& message);

/// Sets a singular field, or appends to a repeated one.
void ReadValue(const Json& value, NetMessage& message, const Field& field) {
    using Reflection = google::protobuf::Reflection;
    const Reflection& to = *message.GetReflection();
    // The content is converted before this runs, so a refused scalar leaves its field untouched.
    const auto store = [&](auto set, auto add, auto content) {
        (to.*(field.is_repeated() ? add : set))(&message, &field, std::move(content));
    };
    switch (field.cpp_type()) {
    case Field::CPPTYPE_INT32:
        return store(&Reflection::SetInt32, &Reflection::AddInt32, ReadNumber<int32_t>(value, field));
    case Field::CPPTYPE_INT64:
        return store(&Reflection::SetInt64, &Reflection::AddInt64, ReadNumber<int64_t>(value, field));
    case Field::CPPTYPE_FLOAT:
        return store(&Reflection::SetFloat, &Reflection::AddFloat, ReadNumber<float>(value, field));
    case Field::CPPTYPE_ENUM:
        return store(&Reflection::SetEnumValue, &Reflection::AddEnumValue, ReadEnum(value, field));
    case Field::CPPTYPE_BOOL:
        if (!value.is_boolean())
            Refuse(field, "true or false");
        return store(&Reflection::SetBool, &Reflection::AddBool, value.get<bool>());
    case Field::CPPTYPE_STRING:
        if (!value.is_string() && !value.is_number())
            Refuse(field, "text");
        // A number is accepted as text: 12 becomes "12".
        return store(&Reflection::SetString, &Reflection::AddString,
                     value.is_string() ? value.get<std::string>() : value.dump());
    case Field::CPPTYPE_MESSAGE:
        // MutableMessage creates the message if it is absent, so an empty object still marks the
        // field as present.
        return ReadObject(value, field.is_repeated() ? *to.AddMessage(&message, &field)
                                                     : *to.MutableMessage(&message, &field));
    default:
        Refuse(field, "of a type that the schema uses");
    }
}

void ReadField(const Json& value, NetMessage& message, const Field& field) {
    // Other nulls go on to ReadValue, which refuses them. So does a null inside a list, because
    // elements skip this test.
    if (value.is_null() && (field.is_repeated() || field.has_presence()))
        return;
    // Must come before the test for repeated fields: a map is also a repeated field, of entries,
    // and would otherwise be expected to be an array.
    if (IsMapField(field)) {
        if (!value.is_object())
            Refuse(field, "an object");
        for (const auto& member : value.items()) {
            NetMessage& entry = *message.GetReflection()->AddMessage(&message, &field);
            // Member names are text, and ReadNumber turns them into numeric keys. "7" and "07" are
            // different members but the same key, which is why ReadJson folds afterwards.
            ReadValue(member.key(), entry, *field.message_type()->field(0));
            ReadValue(member.value(), entry, *field.message_type()->field(1));
        }
    } else if (field.is_repeated()) {
        if (!value.is_array())
            Refuse(field, "an array");
        for (const Json& element : value)
            ReadValue(element, message, field);
    } else {
        ReadValue(value, message, field);
    }
}

void ReadObject(const Json& object, NetMessage& message) {
    const auto& type = *message.GetDescriptor();
    if (!object.is_object())
        throw std::runtime_error(type.full_name() + " must be an object");
    // Members are applied in text order. Two that differ only in case reach the same field: the
    // later one overwrites a scalar, adds to a list, and merges into a message.
    for (const auto& member : object.items()) {
        for (int index = 0; index < type.field_count(); ++index) {
            if (SameIgnoringCase(member.key(), type.field(index)->name()))
                ReadField(member.value(), message, *type.field(index));
        }
    }
}

} // namespace

bool SameIgnoringCase(std::string_view left, std::string_view right) {
    // Texts of different length are unequal. The characters are taken as unsigned because
    // std::tolower is undefined for negative values.
    return std::ranges::equal(left, right,
                              [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
}

// Does not clear `message` first: lists grow and unmentioned fields keep their values. Blank text
// is not JSON and throws.
void ReadJson(std::string_view json, NetMessage& message) {
    const Json object = Json::parse(json, nullptr, false);
    if (object.is_discarded())
        throw std::runtime_error("the text of a " + message.GetTypeName() + " is not JSON");
    ReadObject(object, message);
    // Has to follow the whole read, since entries are appended without a look at the keys already
    // there.
    FoldRepeatedKeys(message);
}

std::string ProtobufToJson(const NetMessage& message) {
    return ToJson(message);
}

std::string ProtobufToJsonEnumInt(const NetMessage& message) {
    return ToJson(message, EnumForm::Number);
}

} // namespace GameProto::ProtobufConverter
