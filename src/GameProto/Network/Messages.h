#pragma once

// The wire messages, generated from proto/. Accessors are the field names in lower case: errcode(), set_levelid(),
// has_reward(). A header that only passes a message on can declare it instead: namespace pb { class Reward; }

#include "GameBase/Namespaces.h"

#include <proto/activity.pb.h>
#include <proto/enum.pb.h>
#include <proto/fashion.pb.h>
#include <proto/game.pb.h>
#include <proto/http.pb.h>
#include <proto/screw.pb.h>
#include <proto/store.pb.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace Vemtora::Net {

using namespace pb;
using NetMessage = google::protobuf::Message;

/// Replaces `message` with what `bytes` encode. On malformed bytes it returns false and leaves the message empty.
/// Use this and not the library's parser: it also folds keys that an ordered map repeats.
[[nodiscard]] bool Decode(NetMessage& message, std::string_view bytes);

/// Sets a reply's `ErrCode` and `ErrMsg` without knowing its type. A field that the type lacks is skipped.
void SetReplyError(NetMessage& reply, ErrCodes code, std::string_view text = {});
/// A reply's `ErrCode` without knowing its type; `Ok` for a type that has none.
ErrCodes ReplyError(const NetMessage& reply);

enum class EnumForm { Name, Number };

/// One line of JSON, for diagnostics.
std::string ToJson(const NetMessage& message, EnumForm enums = EnumForm::Name);

/// The name that logs and reward tags use: `CMD_LOG_BATCH` is "CmdLogBatch", `LoginAccountType_Apple` is "Apple".
/// A number without a name comes back as decimal text.
std::string TextName(const google::protobuf::EnumDescriptor& type, int value);

template <class Enum>
requires google::protobuf::is_proto_enum<Enum>::value std::string TextName(Enum value) {
    return TextName(*google::protobuf::GetEnumDescriptor<Enum>(), value);
}

template <class Value>
bool Contains(const google::protobuf::RepeatedField<Value>& list, std::type_identity_t<Value> value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

/// The first message of `list` whose `field` equals `value`, or null: `FindBy(bag.items(), &BagItem::id, 7)`.
template <class List, class Field, class Value>
auto* FindBy(List& list, Field field, const Value& value) {
    const auto found = std::find_if(list.begin(), list.end(), [&](auto& item) { return (item.*field)() == value; });
    return found == list.end() ? nullptr : &*found;
}

// Ordered maps. The library's maps forget the order of insertion, so the three that depend on it (Reward.Goods and
// the two of S2C_DaySignInfo) are lists of {key, value} entries. Change them through these functions only, which keep
// each key unique.

/// True for a map of either kind.
bool IsMapField(const google::protobuf::FieldDescriptor& field);

/// In every ordered map of the message, however deep, a repeated key keeps its first place and takes its last value.
void FoldRepeatedKeys(NetMessage& message);

/// The entry for `key`, or null.
template <class Entries>
auto* FindEntry(Entries& entries, int key) {
    return FindBy(entries, &Entries::value_type::key, key);
}

/// The entry for `key`, appended with a default value when there is none.
template <class Entry>
Entry& EntryFor(google::protobuf::RepeatedPtrField<Entry>& entries, int key) {
    Entry* entry = FindEntry(entries, key);
    if (!entry) {
        entry = entries.Add();
        entry->set_key(key);
    }
    return *entry;
}

/// 0 when the reward does not list the goods.
int GoodsCount(const Reward& reward, int goodsId);
void SetGoods(Reward& reward, int goodsId, int count);
void AddGoods(Reward& reward, int goodsId, int count);

} // namespace Vemtora::Net

namespace GameProto {
using namespace Vemtora::Net;
} // namespace GameProto
