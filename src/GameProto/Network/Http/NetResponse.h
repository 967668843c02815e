#pragma once

#include "GameProto/Network/Http/ProtobufConverter.h"

#include <optional>
#include <variant>
#include <vector>

namespace GameProto {

/// Whether JSON members must be spelt exactly like the fields that they fill, or may differ in letter case.
enum class NameMatch { Exact, IgnoreCase };

/// A plain record travels as a flat JSON object, and lists its members in a function `RecordFields Fields()`.
struct RecordField {
    std::string_view name;
    std::variant<std::string*, int32_t*, int64_t*> value;
};
using RecordFields = std::vector<RecordField>;

/// Unknown members are ignored and missing ones keep their value; anything else that does not fit throws.
void ReadRecord(std::string_view json, const RecordFields& fields, NameMatch match);
std::string WriteRecord(const RecordFields& fields);

/// The JSON of a message or a plain record. A text is taken to be JSON already.
template <class T>
std::string WritePayload(T payload) {
    if constexpr (std::is_convertible_v<T, std::string>)
        return payload;
    else if constexpr (std::is_base_of_v<NetMessage, T>)
        return ProtobufConverter::ProtobufToJsonEnumInt(payload);
    else
        return WriteRecord(payload.Fields());
}

template <class T>
T ReadPayload(const std::string& json, NameMatch match) {
    if constexpr (std::is_same_v<T, std::string>) {
        return json;
    } else if constexpr (std::is_base_of_v<NetMessage, T>) {
        return ProtobufConverter::JsonToProtobuf<T>(json);
    } else {
        T record;
        ReadRecord(json, record.Fields(), match);
        return record;
    }
}

std::string IndentedResponse(const std::optional<std::string>& data, int errorCode, const std::string& msg);

/// What the envelope of every HTTP reply holds.
template <class T>
struct NetResponse {
    std::optional<T> data;
    int error_code = 0;
    std::string msg;

    bool IsSucceed() const { return error_code == 0; }
    bool IsSucceedAndDataNotNull() const { return IsSucceed() && data; }
    const T* Data() const { return data ? &*data : nullptr; }
    std::string ToString() const {
        return IndentedResponse(data ? std::optional(WritePayload(*data)) : std::nullopt, error_code, msg);
    }
};

/// A reply whose payload is still JSON text.
using RawResponse = NetResponse<std::string>;

template <class T>
NetResponse<T> MapResponse(const RawResponse& raw, NameMatch match) {
    return {raw.data ? std::optional(ReadPayload<T>(*raw.data, match)) : std::nullopt, raw.error_code, raw.msg};
}

/// The server answers with an envelope under these statuses; any other one is a failed transfer.
constexpr bool IsAcceptedStatus(int status) {
    return status == 200 || (status >= 461 && status <= 499);
}

/// How the inner "data" member carries the payload: as a text that holds JSON, or as the JSON value itself.
enum class PayloadForm { Text, Value };

/// Deciphers a reply body. Nothing for a body without an envelope; throws for one that cannot be read.
std::optional<RawResponse> OpenEnvelope(const std::string& body, PayloadForm form, NameMatch match);

} // namespace GameProto
