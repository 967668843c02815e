/*
 * Parses and writes the text form of rewards, and converts between bodies grouped by kind and flat
 * lists. Two tables, one of currencies and one of item kinds, tie each reward type to its text key
 * and to its place in a body, and both directions work from them. Text goes through ParseReward to
 * a list, and ConvertListToRewardBody groups that list into a body. The dialog data adds display
 * options and two callbacks to a body.
 */
#include "GameLogic/Data/RewardBody.h"

#include "GameBase/StringUtils.h"
#include "GameLogic/Localization/LocalizationSet.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <limits>
#include <sstream>

namespace GameLogic {
namespace {

using Json = nlohmann::ordered_json;

// Keys must be in lower case, because GetRewardType lowers the text before it compares. Code that
// uses `amount` has to deal with the null of Money first.
struct Currency {
    RewardType type;
    std::string_view key;
    int CounterItem::*amount; ///< Null for money, which has a fraction.
};

/// In the order of the reward text.
constexpr Currency Currencies[] = {
    {RewardType::Ad, "ad", &CounterItem::Ad},
    {RewardType::Coin, "coin", &CounterItem::Coin},
    {RewardType::Cash, "cash", &CounterItem::Cash},
    {RewardType::Money, "money", nullptr},
    {RewardType::Diamond, "diamond", &CounterItem::Diamond},
    {RewardType::Exp, "exp", &CounterItem::Exp},
    {RewardType::Live, "live", &CounterItem::Live},
    {RewardType::Heart, "heart", &CounterItem::Heart},
};

/// The whole-number currencies that pass between a body and a list, in the list's order.
constexpr RewardType ListedCurrencies[] = {RewardType::Coin, RewardType::Cash, RewardType::Live, RewardType::Exp,
                                           RewardType::Diamond};

// Ties an item type to its key prefix and its list in a body. Prefixes must be in upper case,
// because GetRewardType raises the text before it compares.
struct ItemKind {
    RewardType type;
    std::string_view prefix;
    std::vector<RewardItem> BaseRewardBody::*list;
};

constexpr ItemKind ItemKinds[] = {
    {RewardType::Goods, "G_", &BaseRewardBody::Goods},
    {RewardType::Prop, "P_", &BaseRewardBody::Props},
    {RewardType::Acc, "ACC_", &BaseRewardBody::Accs},
    {RewardType::Head, "H_", &BaseRewardBody::Head},
};
// Takes the first three entries, so Head must stay last in ItemKinds. In another order, Add,
// ToString and ConvertRewardBodyToList would skip a different kind.
constexpr auto KindsButHead = std::span(ItemKinds).first<3>();

// The currency must be in the table, as the search result is dereferenced unchecked, and Money
// would give a null member pointer. Callers pass only types from ListedCurrencies.
int CounterItem::*AmountOf(RewardType currency) {
    return std::ranges::find(Currencies, currency, &Currency::type)->amount;
}

// Null means that the type has no list in a body, which holds for currencies, Unknown and
// Activity.
const ItemKind* FindKind(RewardType type) {
    const auto* kind = std::ranges::find(ItemKinds, type, &ItemKind::type);
    return kind == std::end(ItemKinds) ? nullptr : kind;
}

// Appends one item for each member, in the order of the text, since Json keeps that order. A
// number in quotes counts as a number, and other values give 0. An unknown key adds an item of
// type Unknown. A value that is not an object throws, and so does an unreadable item id; items
// already appended stay in the list.
void ReadMembers(const Json& object, std::vector<RewardItem>& items) {
    for (const auto& [key, value] : object.get_ref<const Json::object_t&>()) {
        double amount = 0;
        if (value.is_number())
            amount = value.get<double>();
        else if (value.is_string())
            amount = StringUtils::ParseFloat(value.get<std::string>()).value_or(0);
        items.push_back(DataHelper::GetRewardItem(key, amount));
    }
}

} // namespace

// Counts entries, not amounts: 5 coins, two goods and one head give 4. A negative currency is not
// counted, although IsEmpty treats the body as filled.
int BaseRewardBody::RewardTypeCount() const {
    size_t count = std::ranges::count_if(Currencies, [this](const Currency& currency) {
        return currency.amount ? Counter.*currency.amount > 0 : Counter.Money > 0;
    });
    for (const ItemKind& kind : ItemKinds)
        count += (this->*kind.list).size();
    return static_cast<int>(count);
}

bool BaseRewardBody::IsEmpty() const {
    return Counter.IsEmpty() && Goods.empty() && Props.empty() && Accs.empty() && Head.empty();
}

// Copies the whole base, heads included, unlike RewardBody::Clone.
RewardBody BaseRewardBody::ToRewardBody() const {
    return {*this};
}

// New entries are gathered apart and appended after the loop, so the search sees only what this
// body held before. With {1001: 2} here, adding {1001: 3}, {1002: 1}, {1002: 1} gives {1001: 5}
// and two separate entries for 1002.
void RewardBody::Add(const RewardBody& body) {
    Counter.Add(body.Counter);
    for (const ItemKind& kind : KindsButHead) {
        std::vector<RewardItem>& own = this->*kind.list;
        std::vector<RewardItem> added;
        for (const RewardItem& item : body.*kind.list) {
            if (const auto same = std::ranges::find(own, item.id, &RewardItem::id); same != own.end())
                same->cnt += item.cnt;
            else
                added.push_back(item);
        }
        own.insert(own.end(), added.begin(), added.end());
    }
}

// The values follow the member order of BaseRewardBody, and the empty last one stands for Head.
// Reordering those members would put the lists in the wrong places.
RewardBody RewardBody::Clone() const {
    return {{Counter, Goods, Props, Accs, {}}};
}

// Currencies without a positive amount are left out, but items are written whatever their count.
// The doubled braces in the formats stand for single ones in the text.
std::string RewardBody::ToString() const {
    std::string text;
    for (const Currency& currency : Currencies) {
        if (currency.amount && Counter.*currency.amount > 0)
            text += fmt::format(R"({{"{}":{}}})", currency.key, Counter.*currency.amount);
        else if (!currency.amount && Counter.Money > 0)
            text += fmt::format(R"({{"{}":{}}})", currency.key, Counter.Money);
    }
    for (const ItemKind& kind : KindsButHead) {
        for (const RewardItem& item : this->*kind.list)
            text += fmt::format(R"({{"{}{}":{}}})", kind.prefix, item.id, item.cnt);
    }
    return text;
}

// Assigns through the base reference, so only the reward part is filled and the dialog options
// keep their defaults. Clone drops the heads on the way.
RewardDialogData RewardDialogData::GetFromRewardBody(const RewardBody& body) {
    RewardDialogData data;
    static_cast<RewardBody&>(data) = body.Clone();
    return data;
}

RewardDialogData RewardDialogData::GetFromBeautyTask(const RewardBody& body) {
    RewardDialogData data = GetFromRewardBody(body);
    data.HideMask = true;
    data.AutoJumpContinue = true;
    return data;
}

// The action is stored even when it is empty. `_notNull` is set as well, which makes later empty
// actions bounce off both setters below.
void RewardDialogData::SetNovaPassData(Action action) {
    _closeAction = std::move(action);
    IsNovaPass = true;
    _notNull = true;
}

void RewardDialogData::SetUserHeadReward(int userHeadId, Action action) {
    UserHeadId = userHeadId;
    _closeAction = std::move(action);
    IsUserHead = true;
    _notNull = true;
}

void RewardDialogData::SetCloseAction(Action action) {
    if (action || !_notNull)
        _closeAction = std::move(action);
}

// Shares `_notNull` with the close action: after SetNovaPassData or SetUserHeadReward, an empty
// action no longer clears this one either.
void RewardDialogData::SetFlyFinishAction(Action action) {
    if (action || !_notNull)
        _flyFinishAction = std::move(action);
}

// The action stays stored, so a second call runs it again.
void RewardDialogData::TriggerCloseAction() const {
    if (_closeAction)
        _closeAction();
}

void RewardDialogData::TriggerFlyFinishAction() const {
    if (_flyFinishAction)
        _flyFinishAction();
}

namespace DataHelper {

// A currency key must match as a whole, an item key only by its prefix: "COIN" gives Coin and
// "g_1001" gives Goods.
RewardType GetRewardType(std::string_view key) {
    for (const Currency& currency : Currencies) {
        if (StringUtils::ToLower(key) == currency.key)
            return currency.type;
    }
    for (const ItemKind& kind : ItemKinds) {
        if (StringUtils::ToUpper(key).starts_with(kind.prefix))
            return kind.type;
    }
    return RewardType::Unknown;
}

// "coin" with 5 gives a Coin item of count 5, and "G_1001" with 2 gives goods 1001 of count 2.
// Money keeps its fraction in `value` and leaves `cnt` at 0. An unknown key gives a default item
// instead of throwing.
RewardItem GetRewardItem(std::string_view key, double value) {
    const RewardType type = GetRewardType(key);
    if (type == RewardType::Unknown)
        return {};
    if (type == RewardType::Money)
        return {type, 0, 0, static_cast<float>(value)};

    using Limits = std::numeric_limits<int>;
    // Clamped first, because converting a double outside the range of int is undefined. The cast
    // cuts fractions off, so 2.9 becomes 2.
    const int count = static_cast<int>(std::clamp<double>(value, Limits::min(), Limits::max()));
    const ItemKind* kind = FindKind(type);
    if (!kind)
        return {type, 0, count};

    // GetRewardType has matched the prefix, so the key is at least that long and substr cannot
    // throw. The prefix itself must be in upper case here, or the key is refused.
    const std::optional<int> id = StringUtils::ParseInt(key.substr(kind->prefix.size()));
    if (!id || !key.starts_with(kind->prefix))
        throw std::invalid_argument(fmt::format("The reward key \"{}\" has no readable id", key));
    return {type, *id, count};
}

// The two forms differ after a syntax fault. An array is parsed as a whole before any item is
// read, so a fault in it gives an empty list. Objects in a row are read one by one:
// {"coin":5}{"live": still gives the 5 coins.
std::vector<RewardItem> ParseReward(std::string_view reward) {
    std::vector<RewardItem> items;
    try {
        if (reward.starts_with('[')) {
            for (const Json& object : Json::parse(reward))
                ReadMembers(object, items);
            return items;
        }
        std::istringstream stream{std::string(reward)};
        // Each round reads one object and the white space after it, so the next character tells
        // whether another object follows. Any other character ends the loop, as does the end of
        // the text.
        while (stream.peek() == '{') {
            Json object;
            stream >> object >> std::ws;
            ReadMembers(object, items);
        }
    } catch (const std::exception&) {
        // What was read before the fault stands.
    }
    return items;
}

// Currencies come first, then money, goods, props and accessories. The money item has a `cnt` of
// 0, so RewardItem::IsEmpty is true for it and its amount must be read from `value`.
std::vector<RewardItem> ConvertRewardBodyToList(const BaseRewardBody& reward) {
    std::vector<RewardItem> items;
    for (const RewardType type : ListedCurrencies) {
        if (const int amount = reward.Counter.*AmountOf(type); amount > 0)
            items.push_back({type, 0, amount});
    }
    if (reward.Counter.Money > 0)
        items.push_back({RewardType::Money, 0, 0, reward.Counter.Money});
    for (const ItemKind& kind : KindsButHead)
        std::ranges::copy(reward.*kind.list, std::back_inserter(items));
    return items;
}

// Repeated currencies are summed, so coin items of 5 and 7 give 12, while repeated items stay
// separate entries. Activity items go into Props but keep their own type.
RewardBody ConvertListToRewardBody(const std::vector<RewardItem>& items) {
    RewardBody body;
    for (const RewardItem& item : items) {
        if (std::ranges::count(ListedCurrencies, item.type) > 0)
            body.Counter.*AmountOf(item.type) += item.cnt;
        else if (item.type == RewardType::Money)
            body.Counter.Money += item.value;
        else if (const ItemKind* kind = FindKind(item.type == RewardType::Activity ? RewardType::Prop : item.type))
            (body.*kind->list).push_back(item);
    }
    return body;
}

std::string GetAccTypeName(GameConfig::AccessoryType accessoryType) {
    using enum GameConfig::AccessoryType;
    static constexpr std::pair<GameConfig::AccessoryType, const char*> TextKeys[] = {
        {Eyeshadow, "pk/card_sort_eyeshadow"}, {Eyebrow, "pk/card_sort_eyebrow"},   {Mouth, "pk/card_sort_lipstick"},
        {Necklace, "pk/card_sort_necklace"},   {ContactLenses, "pk/card_sort_eye"}, {Socks, "pk/card_sort_sock"},
        {Shoe, "Goods/collection_series3_4"},  {Pants, "pk/card_sort_bottom"},      {Cloth, "pk/card_sort_top"},
        {Suit, "pk/card_sort_suit"},           {Hair, "pk/card_sort_hair"},         {Earrings, "pk/card_sort_earring"},
    };
    for (const auto& [type, key] : TextKeys) {
        if (type == accessoryType)
            return LocalizationSet::FormatStringByKey(key);
    }
    // A value without a name is shown as its number.
    const std::string_view name = Utils::EnumToString(accessoryType);
    return name.empty() ? std::to_string(static_cast<int>(accessoryType)) : std::string(name);
}

} // namespace DataHelper
} // namespace GameLogic
