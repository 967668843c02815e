/*
 * Handles messages of any generated type through reflection: decoding, error fields, JSON text and
 * ordered maps. Decode parses and then calls FoldRepeatedKeys, which goes down through nested
 * messages and lets FoldEntries make the keys of each ordered map unique. ToJson recurses too, by
 * way of FieldText and ValueText, and carries the chosen enumeration form to every level. The
 * goods functions at the end rely on unique keys, as they look at the first matching entry only.
 */
#include "GameProto/Network/Messages.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>
#include <map>
#include <vector>

namespace Vemtora::Net {
namespace {

using Field = google::protobuf::FieldDescriptor;

// Stands in for a list index in ValueText; real indices start at 0.
constexpr int Singular = -1;

// ListFields returns only what is set, ordered by field number: empty lists are left out, and so
// are zero values of fields without presence.
std::vector<const Field*> PresentFields(const NetMessage& message) {
    std::vector<const Field*> fields;
    message.GetReflection()->ListFields(message, &fields);
    return fields;
}

// Relies on the key being the entry's first field and a 32-bit or 64-bit signed integer, because a
// reflection getter must match the field's type.
int64_t KeyOf(const NetMessage& entry) {
    const Field* key = entry.GetDescriptor()->field(0);
    const auto* reflection = entry.GetReflection();
    return key->cpp_type() == Field::CPPTYPE_INT64 ? reflection->GetInt64(entry, key)
                                                   : reflection->GetInt32(entry, key);
}

// Keeps the entries before places.size() unique, each with the latest value seen, while replaced
// ones drift to the end. With (5,a), (3,b), (5,c), the third entry finds key 5 at place 0 and
// swaps with it, giving (5,c), (3,b), (5,a); removing one from the end leaves (5,c), (3,b).
void FoldEntries(NetMessage& message, const Field& field) {
    const auto* reflection = message.GetReflection();
    const int size = reflection->FieldSize(message, &field);
    std::map<int64_t, int> places;
    for (int index = 0; index < size; ++index) {
        const int64_t key = KeyOf(reflection->GetRepeatedMessage(message, &field, index));
        // A new key gets the current count as its place, an old key keeps its own. The place is
        // never beyond `index`, so the swap does not disturb entries still to be visited.
        const int place = places.try_emplace(key, static_cast<int>(places.size())).first->second;
        reflection->SwapElements(&message, &field, place, index);
    }
    for (int count = size; count > std::ssize(places); --count)
        reflection->RemoveLast(&message, &field);
}

std::string Quoted(const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// JSON has no literal for NaN or infinity, so these are written as strings. Formatting the float
// itself gives the shortest text that reads back the same: 0.1, where a conversion to double would
// show 0.10000000149011612.
std::string FloatText(float value) {
    if (std::isnan(value))
        return "\"NaN\"";
    if (std::isinf(value))
        return value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    return fmt::format("{}", value);
}

// Gives "[ 1, 2 ]", and "[ ]" for no items.
std::string Enclosed(char open, const std::vector<std::string>& items, char close) {
    return fmt::format("{} {}{}{}", open, fmt::join(items, ", "), items.empty() ? "" : " ", close);
}

std::string ValueText(const NetMessage& message, const Field* field, int index, EnumForm enums) {
    const auto& from = *message.GetReflection();
    const bool single = index == Singular;
    switch (field->cpp_type()) {
    case Field::CPPTYPE_INT32:
        return std::to_string(single ? from.GetInt32(message, field) : from.GetRepeatedInt32(message, field, index));
    case Field::CPPTYPE_INT64:
        // Quoted because many JSON readers keep numbers as doubles, which are exact only up to
        // 2^53. ReadNumber takes the text back.
        return Quoted(
            std::to_string(single ? from.GetInt64(message, field) : from.GetRepeatedInt64(message, field, index)));
    case Field::CPPTYPE_FLOAT:
        return FloatText(single ? from.GetFloat(message, field) : from.GetRepeatedFloat(message, field, index));
    case Field::CPPTYPE_BOOL:
        return (single ? from.GetBool(message, field) : from.GetRepeatedBool(message, field, index)) ? "true" : "false";
    case Field::CPPTYPE_STRING:
        return Quoted(single ? from.GetString(message, field) : from.GetRepeatedString(message, field, index));
    case Field::CPPTYPE_ENUM: {
        const int number =
            single ? from.GetEnumValue(message, field) : from.GetRepeatedEnumValue(message, field, index);
        const auto* named = field->enum_type()->FindValueByNumber(number);
        // A number without a name is written as a number in either form.
        return named && enums == EnumForm::Name ? Quoted(named->name()) : std::to_string(number);
    }
    case Field::CPPTYPE_MESSAGE:
        return ToJson(single ? from.GetMessage(message, field) : from.GetRepeatedMessage(message, field, index), enums);
    default: // The schema uses no other type.
        return "null";
    }
}

std::string FieldText(const NetMessage& message, const Field* field, EnumForm enums) {
    if (!field->is_repeated())
        return ValueText(message, field, Singular, enums);

    const bool isMap = IsMapField(*field);
    std::vector<std::string> items;
    for (int index = 0; index < message.GetReflection()->FieldSize(message, field); ++index) {
        if (isMap) {
            const NetMessage& entry = message.GetReflection()->GetRepeatedMessage(message, field, index);
            // JSON member names must be text, so the key is quoted: an entry of key 7 and value
            // 100 becomes "7": 100.
            items.push_back(fmt::format("\"{}\": {}", KeyOf(entry),
                                        ValueText(entry, entry.GetDescriptor()->field(1), Singular, enums)));
        } else {
            items.push_back(ValueText(message, field, index, enums));
        }
    }
    return isMap ? Enclosed('{', items, '}') : Enclosed('[', items, ']');
}

/// `name` without a leading `prefix`, ignoring case and underscores; the whole name when nothing would be left.
std::string_view WithoutPrefix(std::string_view name, std::string_view prefix) {
    // `at` walks through the name and steps over underscores before each prefix letter. With the
    // prefix ErrCode, a name ERR_CODE_BUSY would leave BUSY.
    size_t at = 0;
    for (const char letter : prefix) {
        at = name.find_first_not_of('_', at);
        if (at == std::string_view::npos || std::tolower(name[at]) != std::tolower(letter))
            return name;
        ++at;
    }
    at = name.find_first_not_of('_', at);
    return at == std::string_view::npos ? name : name.substr(at);
}

} // namespace

bool Decode(NetMessage& message, std::string_view bytes) {
    if (!message.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
        // A failed parse can leave some fields filled, so they are cleared.
        message.Clear();
        return false;
    }
    FoldRepeatedKeys(message);
    return true;
}

// With the default `text` an earlier error message is overwritten by an empty one.
void SetReplyError(NetMessage& reply, ErrCodes code, std::string_view text) {
    if (const Field* field = reply.GetDescriptor()->FindFieldByName("ErrCode"))
        reply.GetReflection()->SetEnumValue(&reply, field, code);
    if (const Field* field = reply.GetDescriptor()->FindFieldByName("ErrMsg"))
        reply.GetReflection()->SetString(&reply, field, std::string(text));
}

ErrCodes ReplyError(const NetMessage& reply) {
    const Field* field = reply.GetDescriptor()->FindFieldByName("ErrCode");
    // Reading a field of another type as an enumeration is a fatal error in the library, so the
    // type is checked first.
    if (!field || field->type() != Field::TYPE_ENUM)
        return Ok;
    return static_cast<ErrCodes>(reply.GetReflection()->GetEnumValue(reply, field));
}

std::string ToJson(const NetMessage& message, EnumForm enums) {
    std::vector<std::string> members;
    for (const Field* field : PresentFields(message))
        members.push_back(Quoted(field->json_name()) + ": " + FieldText(message, field, enums));
    return Enclosed('{', members, '}');
}

std::string TextName(const google::protobuf::EnumDescriptor& type, int value) {
    const auto* named = type.FindValueByNumber(value);
    if (!named)
        return std::to_string(value);

    std::string text;
    // Starts as an underscore so that the first letter is made a capital.
    char previous = '_';
    for (const char letter : WithoutPrefix(named->name(), type.name())) {
        if (letter != '_') {
            // A word starts after an underscore or a digit. Within a word, a letter after a
            // capital is lowered and others stay: LOG becomes Log, while DaySign keeps its S
            // because a small y precedes it.
            const bool startsWord = previous == '_' || std::isdigit(previous);
            text += static_cast<char>(startsWord               ? std::toupper(letter)
                                      : std::isupper(previous) ? std::tolower(letter)
                                                               : letter);
        }
        // Stores the letter as it was written, not as it was output; otherwise LOG would come out
        // as LoG.
        previous = letter;
    }
    return text;
}

// The entry type of a library map is nested as well, so both kinds are recognized. Any other
// nested message type used in a repeated field would be taken for a map too.
bool IsMapField(const Field& field) {
    // Entries are the only nested messages of the schema.
    return field.is_repeated() && field.message_type() && field.message_type()->containing_type();
}

void FoldRepeatedKeys(NetMessage& message) {
    const auto* reflection = message.GetReflection();
    for (const Field* field : PresentFields(message)) {
        if (field->cpp_type() != Field::CPPTYPE_MESSAGE)
            continue;
        if (!field->is_repeated()) {
            FoldRepeatedKeys(*reflection->MutableMessage(&message, field));
            continue;
        }
        // Library maps hold each key once and need no folding. Folding comes before the descent,
        // so that dropped entries are not visited.
        if (IsMapField(*field) && !field->is_map())
            FoldEntries(message, *field);
        for (int index = 0; index < reflection->FieldSize(message, field); ++index)
            FoldRepeatedKeys(*reflection->MutableRepeatedMessage(&message, field, index));
    }
}

int GoodsCount(const Reward& reward, int goodsId) {
    const auto* entry = FindEntry(reward.goods(), goodsId);
    return entry ? entry->value() : 0;
}

// A listed entry keeps its place and a new one goes to the end. A count of 0 stays listed.
void SetGoods(Reward& reward, int goodsId, int count) {
    EntryFor(*reward.mutable_goods(), goodsId).set_value(count);
}

// Goods that are not listed count as 0, so adding 2 appends an entry of 2, while 3 already listed
// become 5.
void AddGoods(Reward& reward, int goodsId, int count) {
    SetGoods(reward, goodsId, GoodsCount(reward, goodsId) + count);
}

} // namespace Vemtora::Net
