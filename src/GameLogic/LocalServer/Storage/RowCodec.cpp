/*
 * Turns row objects into enciphered JSON and back. Write and Read mirror each other: both choose a
 * branch at compile time by the type of the value and walk nested types through Describe, so one
 * list of fields serves both directions. ObjectToString goes through Write and Encode to the
 * cipher; StringToObject goes through Decrypt and Parse to Read. A Misfit thrown deep inside Read
 * gathers member names on its way up and leaves as an UnreadableRow that names the table and the
 * row.
 */
#include "GameLogic/LocalServer/Storage/RowCodec.h"

#include "GameBase/StringUtils.h"
#include "GameBase/Utils.h"
#include "GameLogic/LocalServer/Storage/SaveData.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <utility>

namespace LocalStorage {
namespace {

using Json = nlohmann::ordered_json;

/// The JSON does not fit the row.
class Misfit : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A type without a `value_type` does not break the build here; it just fails the concept, and the
// next branch is tried.
template <class T>
concept Optional = std::same_as<T, std::optional<typename T::value_type>>;
template <class T>
concept List = std::same_as<T, std::vector<typename T::value_type>>;
template <class T>
concept Map = requires(T map) {
    map.begin()->second;
};

// `Value` drops the const, so the same list of fields gives const members to Write and changeable
// ones to Read.
void Describe(auto& value, auto field) {
    using Value = std::remove_cvref_t<decltype(value)>;
    if constexpr (std::same_as<Value, Counter>) {
        field("Exp", value.Exp);
        field("Diamond", value.Diamond);
        field("Coin", value.Coin);
        field("Live", value.Live);
    } else {
        Value::Describe(value, field);
    }
}

struct Amount {
    const char* key;
    int32_t (PlayerCounter::*get)() const;
    bool (PlayerCounter::*has)() const;
    void (PlayerCounter::*set)(int32_t);
};

constexpr Amount Amounts[] = {
    {"Exp", &PlayerCounter::exp, &PlayerCounter::has_exp, &PlayerCounter::set_exp},
    {"Coin", &PlayerCounter::coin, &PlayerCounter::has_coin, &PlayerCounter::set_coin},
    {"Heart", &PlayerCounter::heart, &PlayerCounter::has_heart, &PlayerCounter::set_heart},
    {"Diamond", &PlayerCounter::diamond, &PlayerCounter::has_diamond, &PlayerCounter::set_diamond},
    {"Live", &PlayerCounter::live, &PlayerCounter::has_live, &PlayerCounter::set_live},
};

// Must stay above the template: the calls inside the template find this overload by ordinary
// lookup from where they stand. Exp 50 and one goods entry 12 with value 3 give
// {"Counter":{"Exp":50,"HasExp":true,...},"Goods":{"12":3}}; without a counter there is no
// "Counter" at all.
Json Write(const Reward& reward) {
    Json json = Json::object();
    if (reward.has_counter()) {
        for (const Amount& amount : Amounts) {
            json["Counter"][amount.key] = (reward.counter().*amount.get)();
            json["Counter"][std::string("Has") + amount.key] = (reward.counter().*amount.has)();
        }
    }
    json["Goods"] = Json::object();
    for (const auto& goods : reward.goods())
        json["Goods"][std::to_string(goods.key())] = goods.value();
    return json;
}

template <class T>
Json Write(const T& value) {
    if constexpr (std::is_enum_v<T>) {
        // Enums are saved as their numbers, so renumbering an enumerator changes what existing
        // saves mean.
        return static_cast<int>(value);
    } else if constexpr (std::is_arithmetic_v<T> || std::same_as<T, std::string>) {
        return value;
    } else if constexpr (Optional<T>) {
        return value ? Write(*value) : Json();
    } else if constexpr (List<T>) {
        Json json = Json::array();
        for (const auto& element : value)
            json.push_back(Write(element));
        return json;
    } else if constexpr (Map<T>) {
        Json json = Json::object();
        for (const auto& [key, element] : value)
            json[std::to_string(key)] = Write(element);
        return json;
    } else {
        Json json = Json::object();
        Describe(value, [&](const char* key, const auto& member) {
            // An empty optional comes out as null and is left out, which Read later takes as
            // absent, so the field keeps its default.
            if (Json written = Write(member); !written.is_null())
                json[key] = std::move(written);
        });
        return json;
    }
}

void Expect(bool fits, const char* what) {
    if (!fits)
        throw Misfit(fmt::format("{} was expected", what));
}

// Declared ahead because ReadMember and Read call each other, and a plain type such as int gives
// the compiler no other way to find it.
template <class T>
void Read(const Json& json, T& value);

/// Null when absent or null.
const Json* FindMember(const Json& object, const char* key) {
    Expect(object.is_object(), "an object");
    auto found = object.find(key);
    // Runs only when there is no exact match, and stops at the first key that differs in case
    // alone. With both "coin" and "Coin" stored, a search for "Coin" takes the second, whatever
    // their order.
    for (auto other = object.begin(); found == object.end() && other != object.end(); ++other)
        if (ToLower(other.key()) == ToLower(key))
            found = other;
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

template <class T>
void ReadMember(const Json& object, const char* key, T& member) {
    const Json* found = FindMember(object, key);
    if (!found)
        return;
    try {
        Read(*found, member);
    } catch (const Misfit& misfit) {
        // Each level puts its key in front, so a bad amount inside a reward reads "Counter: Exp:
        // an integer in range was expected".
        throw Misfit(fmt::format("{}: {}", key, misfit.what()));
    }
}

int ReadKey(const std::string& text) {
    int key = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), key);
    // The whole text has to be the number: "12" and "-3" pass, while "", "12a", " 12" and
    // "99999999999" throw.
    Expect(error == std::errc() && end == text.data() + text.size(), "a decimal key");
    return key;
}

template <class T>
void Read(const Json& json, T& value) {
    // bool has to come before the integral branch, which would match it too and then refuse true
    // and false.
    if constexpr (std::same_as<T, bool>) {
        Expect(json.is_boolean(), "true or false");
        value = json.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        int number = 0;
        Read(json, number);
        value = static_cast<T>(number);
    } else if constexpr (std::is_integral_v<T>) {
        // The library keeps a parsed non-negative integer as unsigned and a negative one as
        // signed, so each is checked in its own type. Without the check `get` would narrow
        // silently: 3000000000 would land in an int32_t as -1294967296. A number such as 3.0 is
        // refused as well.
        Expect(json.is_number_unsigned() ? std::in_range<T>(json.get<uint64_t>())
                                         : json.is_number_integer() && std::in_range<T>(json.get<int64_t>()),
               "an integer in range");
        value = json.get<T>();
    } else if constexpr (std::is_floating_point_v<T>) {
        Expect(json.is_number(), "a number");
        value = json.get<T>();
    } else if constexpr (std::same_as<T, std::string>) {
        Expect(json.is_string(), "a text");
        value = json.get<std::string>();
    } else if constexpr (std::same_as<T, PlayerCounter>) {
        for (const Amount& amount : Amounts) {
            // Optional, so that the setter is not called for an amount that the JSON lacks.
            std::optional<int> number;
            ReadMember(json, amount.key, number);
            if (number)
                (value.*amount.set)(*number);
        }
    } else if constexpr (std::same_as<T, Reward>) {
        // Goods are read twice: first into a dictionary, which checks every key and value, then by
        // walking the JSON for its order. `at` finds each key because both passes use ReadKey.
        std::optional<PlayerCounter> counter;
        IntIntDictionary goods;
        ReadMember(json, "Counter", counter);
        ReadMember(json, "Goods", goods);
        if (counter)
            *value.mutable_counter() = *counter;
        // In the order in which they were written, which is the order in which they are shown.
        if (const Json* written = FindMember(json, "Goods")) {
            for (const auto& entry : written->items())
                SetGoods(value, ReadKey(entry.key()), goods.at(ReadKey(entry.key())));
        }
    } else if constexpr (Optional<T>) {
        Read(json, value.emplace());
    } else if constexpr (List<T>) {
        Expect(json.is_array(), "a list");
        for (const Json& element : json)
            Read(element, value.emplace_back());
    } else if constexpr (Map<T>) {
        Expect(json.is_object(), "an object");
        for (const auto& entry : json.items())
            Read(entry.value(), value[ReadKey(entry.key())]);
    } else {
        Describe(value, [&](const char* key, auto& member) { ReadMember(json, key, member); });
    }
}

// Being noreturn lets Decrypt end in this call without returning a value.
[[noreturn]] void ThrowUnreadable(std::string_view table, int64_t id, std::string_view why) {
    throw UnreadableRow(fmt::format("StringToObject Json Deserialize Error: row {} of {}: {}", id, table, why));
}

Json Parse(std::string_view table, const StoredRow& stored, const std::string& key) {
    // With exceptions switched off, malformed text gives a discarded value, which is not an object
    // either, so the one check below covers both cases.
    Json json = Json::parse(Decrypt(table, stored, key), nullptr, false);
    if (!json.is_object())
        ThrowUnreadable(table, stored.id, "not a JSON object");
    return json;
}

StoredRow Encode(std::string_view table, int64_t id, Json json, const std::string& key) {
    // dump throws on a string that is not valid UTF-8; that and a failure of the cipher both
    // become UnwritableRow.
    try {
        json["Id"] = id;
        return {id, Utils::Encrypt(json.dump(), key)};
    } catch (const std::exception& error) {
        throw UnwritableRow(
            fmt::format("ObjectToString Json Serialize Error: row {} of {}: {}", id, table, error.what()));
    }
}

} // namespace

std::string Decrypt(std::string_view table, const StoredRow& stored, const std::string& key) {
    try {
        // Empty text counts as a failure: Encode writes at least an object with an "Id", so no row
        // that it made is empty.
        if (std::string text = Utils::Decrypt(stored.data, key); !text.empty())
            return text;
    } catch (const std::exception&) {
        // The cipher cannot tell the two causes apart, and neither can the message below.
    }
    ThrowUnreadable(table, stored.id, "damaged, or saved under another key");
}

template <class Row>
StoredRow ObjectToString(const Row& row, const std::string& key) {
    return Encode(Row::TableName, row.id, Write(row), key);
}

template <class Row>
Row StringToObject(const StoredRow& stored, const std::string& key) {
    Row row;
    // The key comes from the column of the file, so a row whose JSON has no "Id" still gets the
    // right one.
    row.id = stored.id;
    try {
        Read(Parse(Row::TableName, stored, key), row);
    } catch (const Misfit& misfit) {
        ThrowUnreadable(Row::TableName, stored.id, misfit.what());
    }
    return row;
}

// The JSON library is slow to compile, so it stays in this file, which therefore names every row type.
#define STORED_ROW(Row)                                                                                                \
    template StoredRow ObjectToString(const Row&, const std::string&);                                                 \
    template Row StringToObject(const StoredRow&, const std::string&)

// A row type left out of this list still compiles where it is used, but fails to link, since the
// header only declares the two templates.
STORED_ROW(PlayerInfo);
STORED_ROW(PlayerStatistics);
STORED_ROW(InventoryInfo);
STORED_ROW(HeadFrameInfo);
STORED_ROW(LocalUsageCache);
STORED_ROW(LogBatchItemTable);
STORED_ROW(LocalLogBatchTable);
STORED_ROW(LocalScrewInfo);
STORED_ROW(LocalStoreDataTable);
STORED_ROW(LocalPlayerGiftTable);
STORED_ROW(LocalPiggyBankInfo);
STORED_ROW(LimitGiftDataTable);
STORED_ROW(LocalDressTaskTable);
STORED_ROW(LocalHouseInfo);
STORED_ROW(LocalHouseItem);
STORED_ROW(LocalHumanInfo);
STORED_ROW(LocalHumanItem);
STORED_ROW(LocalFashionPassInfo);
STORED_ROW(LevelPassReward);
STORED_ROW(DaySignInfo);
STORED_ROW(LuckySpinInfo);
STORED_ROW(LocalMailInfo);
STORED_ROW(LocalDailyTaskInfo);
STORED_ROW(CollectionInfo);
STORED_ROW(GalleryInfo);

} // namespace LocalStorage
