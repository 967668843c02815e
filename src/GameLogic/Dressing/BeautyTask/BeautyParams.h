#pragma once

// The parameters of the beauty actions, the reward table of beauty contests and a generic event argument.

#include "GameProto/EventArgs.h"
#include "GameProto/Network/Messages.h"
#include "Platform/Scene/Component.h"

namespace GameLogic {

enum class BeautyActionType { None, Clean, Replace, Select, Reveal, Animation, Rebirth };

class IBeautyActionParam {
public:
    virtual ~IBeautyActionParam() = default;
    virtual BeautyActionType Type() const = 0;
};

struct BeautyCleanParam final : IBeautyActionParam {
    int StartEffectId = 0;
    int EndEffectId = 0;
    int AccId = 0;

    BeautyActionType Type() const override { return BeautyActionType::Clean; }
};

struct BeautyReplaceParam final : IBeautyActionParam {
    int AccId = 0;
    int StartEffectId = 0;
    int EndEffectId = 0;

    BeautyActionType Type() const override { return BeautyActionType::Replace; }
};

struct BeautySelectParam final : IBeautyActionParam {
    std::vector<int> AccIds;
    int EndEffectId = 0;

    BeautyActionType Type() const override { return BeautyActionType::Select; }
};

struct BeautyAnimationParam final : IBeautyActionParam {
    int StartEffectId = 0;
    int EndEffectId = 0;

    BeautyActionType Type() const override { return BeautyActionType::Animation; }
};

struct BeautyRebirthParam final : IBeautyActionParam {
    int StartEffectId = 0;
    int EndEffectId = 0;

    BeautyActionType Type() const override { return BeautyActionType::Rebirth; }
};

/// Marks the node on which a beauty action plays.
class BeautyAction : public Component {};

struct BeautyRewardGoods {
    int Id = 0;
    int Count = 0;

    void Describe(Fields& fields);
};

/// A reward body as an asset writes it.
struct BeautyRewardBody {
    int Coin = 0, Diamond = 0, Live = 0, Exp = 0;
    std::vector<BeautyRewardGoods> Goods;

    Reward ToReward() const;
    void Describe(Fields& fields);
};

struct BeautyRewardItem {
    /// A weight among the winner's rewards.
    float Rate = 0;
    BeautyRewardBody Reward;

    void Describe(Fields& fields);
};

struct BeautyReward {
    /// 0 or less: the entry for any other count.
    int DailyTimes = 0;
    std::vector<BeautyRewardItem> WinnerRewards;
    BeautyRewardBody LoserReward;

    void Describe(Fields& fields);
};

/// What a beauty contest pays, by how often it has been played today.
struct BeautyRewardConfig {
    std::string Remark;
    std::vector<BeautyReward> Items;

    /// Null when no entry fits, or a win has nothing to draw from. A win draws by the rates.
    const BeautyRewardBody* GetReward(int dailyTimes, bool isWin) const;

    void Describe(Fields& fields);
};

/// An event argument that carries one value of any kind.
template <class T>
struct CommonArgs : GameProto::BaseArgs {
    T UserData{};

    CommonArgs() = default;
    explicit CommonArgs(T userData) : UserData(std::move(userData)) {}

    void SetUserData(T data) { UserData = std::move(data); }
};

} // namespace GameLogic
