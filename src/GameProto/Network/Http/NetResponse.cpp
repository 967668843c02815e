/*
 * Turns reply bodies into payload text, and flat records into JSON and back. A reply has two
 * layers: OpenEnvelope parses the outer object, deciphers its "data" text, and parses the result
 * for the error code, the message and the payload, which ReadPayload can later convert to a type.
 * Records are read and written through the pointers in RecordFields, so the record must outlive
 * the call. Input that does not fit ends in an exception.
 */
#include "GameProto/Network/Http/NetResponse.h"

#include "GameMain/AES256.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace GameProto {
namespace {

using Json = nlohmann::ordered_json;

/// The protocol nests a few levels deep. Writing JSON recurses, so a reply must not nest without end.
constexpr int MaxDepth = 64;

/// Null for a blank text.
Json ParseObject(std::string_view text, std::string_view what) {
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos)
        return nullptr;
    // Runs at each step of the parse, with the outermost object at depth 0. Its exception leaves
    // the parse even though the parser's own exceptions are turned off.
    const auto checkDepth = [what](int depth, Json::parse_event_t, Json&) {
        if (depth > MaxDepth)
            throw std::runtime_error(fmt::format("{} is nested too deeply", what));
        return true;
    };
    // Malformed text gives a discarded value, which is neither object nor null and so fails the
    // next test. The literal null passes and is treated like blank text.
    Json value = Json::parse(text, checkDepth, false);
    if (!value.is_object() && !value.is_null())
        throw std::runtime_error(fmt::format("{} is not a JSON object", what));
    return value;
}

/// Null for a member that is missing or null.
const Json* FindMember(const Json& object, std::string_view name, NameMatch match) {
    // The first match in text order decides, even when it is null: ignoring case, "Msg": null
    // before "msg": "x" yields nothing. A null `object` has no members, so a blank record leaves
    // its fields alone.
    for (auto member = object.begin(); member != object.end(); ++member) {
        if (match == NameMatch::Exact ? member.key() == name : ProtobufConverter::SameIgnoringCase(member.key(), name))
            return member->is_null() ? nullptr : &*member;
    }
    return nullptr;
}

bool ReadValue(const Json& value, std::string& target) {
    if (value.is_string())
        target = value.get<std::string>();
    return value.is_string();
}

template <std::integral Integer>
bool ReadValue(const Json& value, Integer& target) {
    // The range is checked before the conversion, which would wrap: 4294967297 would become 1 in
    // 32 bits. Unsigned values have their own branch because those above the signed 64-bit range
    // would turn negative. A fraction such as 1.0 does not count as an integer.
    const bool fits = value.is_number_unsigned()
                          ? std::in_range<Integer>(value.get<uint64_t>())
                          : value.is_number_integer() && std::in_range<Integer>(value.get<int64_t>());
    if (fits)
        target = value.get<Integer>();
    return fits;
}

// Fills the targets in list order, so a wrong type leaves the earlier ones already changed.
void ReadFields(const Json& object, const RecordFields& fields, NameMatch match) {
    for (const RecordField& field : fields) {
        const Json* member = FindMember(object, field.name, match);
        if (member && !std::visit([member](auto* target) { return ReadValue(*member, *target); }, field.value))
            throw std::runtime_error(fmt::format("the member \"{}\" has the wrong type", field.name));
    }
}

// Invalid UTF-8 is replaced, as the default handling would throw.
std::string Dump(const Json& value, int indent = -1) {
    return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

} // namespace

void ReadRecord(std::string_view json, const RecordFields& fields, NameMatch match) {
    ReadFields(ParseObject(json, "the record"), fields, match);
}

std::string WriteRecord(const RecordFields& fields) {
    Json object = Json::object();
    for (const RecordField& field : fields)
        std::visit([&](const auto* value) { object[std::string(field.name)] = *value; }, field.value);
    return Dump(object);
}

std::string IndentedResponse(const std::optional<std::string>& data, int errorCode, const std::string& msg) {
    // Payload text that is no JSON, such as abc, is shown as a quoted string; no payload is shown
    // as null.
    const Json payload = data ? Json::parse(*data, nullptr, false) : Json();
    return Dump({{"data", payload.is_discarded() ? Json(*data) : payload}, {"error_code", errorCode}, {"msg", msg}}, 4);
}

std::optional<RawResponse> OpenEnvelope(const std::string& body, PayloadForm form, NameMatch match) {
    const Json outer = ParseObject(body, "the reply");
    if (outer.is_null())
        return std::nullopt;
    std::string enciphered;
    // The outer member is matched exactly; `match` governs the inner object only.
    ReadFields(outer, {{"data", &enciphered}}, NameMatch::Exact);

    const Json inner = ParseObject(AES256::Decrypt(enciphered), "the deciphered reply");
    if (inner.is_null())
        return std::nullopt;
    // A missing error code stays 0, which counts as success.
    RawResponse response;
    ReadFields(inner, {{"error_code", &response.error_code}, {"msg", &response.msg}}, match);

    std::string payload;
    if (form == PayloadForm::Text)
        ReadFields(inner, {{"data", &payload}}, match);
    else if (const Json* value = FindMember(inner, "data", match))
        payload = Dump(*value);
    // A payload text of null counts as no payload, so that IsSucceedAndDataNotNull is false for
    // it.
    if (!payload.empty() && payload != "null")
        response.data = std::move(payload);
    return response;
}

} // namespace GameProto
