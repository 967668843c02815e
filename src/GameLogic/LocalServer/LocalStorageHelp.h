#pragma once

#include "GameLogic/Data/CounterExtension.h"
#include "GameProto/Network/Messages.h"

#include <limits>
#include <optional>
#include <span>
#include <vector>

namespace LocalStorage {

/// Amounts come from requests, mails and codes, so sums of them stop at the ends of the range instead of wrapping.
inline int Saturate(int64_t amount) {
    return static_cast<int>(
        std::clamp<int64_t>(amount, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
inline void AddTo(int& total, int64_t amount) {
    total = Saturate(total + amount);
}

/// Lists that the save uses as sets in order of insertion.
template <class Value>
bool Holds(const std::vector<Value>& list, const std::type_identity_t<Value>& value) {
    return std::ranges::find(list, value) != list.end();
}
/// False when the value was there already.
template <class Value>
bool AppendOnce(std::vector<Value>& list, const std::type_identity_t<Value>& value) {
    if (Holds(list, value))
        return false;
    list.push_back(value);
    return true;
}
/// Removes the first occurrence; false when there is none.
inline bool RemoveOne(std::vector<int>& list, int value) {
    const auto found = std::ranges::find(list, value);
    if (found == list.end())
        return false;
    list.erase(found);
    return true;
}

template <class Field, class Values>
void CopyInto(Field* repeatedField, const Values& values) {
    repeatedField->Assign(values.begin(), values.end());
}

/// `reply` with an error code and text.
template <class Reply>
Reply Refused(Reply reply, ErrCodes code, std::string text = {}) {
    reply.set_errcode(code);
    reply.set_errmsg(std::move(text));
    return reply;
}

namespace LocalStorageHelp {

using CounterExtension::ConvertNetPlayerCounter;
using CounterExtension::ConvertNetReward;

/// Adds `rate` times `part` to `sum`, whose five counters all become present when `part` has a counter.
void AddNetReward(Reward& sum, const Reward& part, int rate = 1);
/// All five counters are present, even as 0.
Reward SummaryNetReward(std::span<const Reward> rewards);
Reward NetRewardRate(const Reward& reward, int rate);

bool IsMonthCardValid();
bool IsWeekCardValid();
/// The configured limit plus what the valid cards add.
int PlayerLiveLimit();
int LandDiscountCount();
int GreatestCommonDivisor(int a, int b);

} // namespace LocalStorageHelp
} // namespace LocalStorage
