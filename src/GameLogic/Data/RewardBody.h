#pragma once

#include "GameLogic/Data/RewardItem.h"
#include "GameProto/GenConfig/Enums.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace GameLogic {

struct RewardBody;

/// A reward grouped by kind, as the dress-up configuration holds it. Replies and popups use lists of RewardItem.
struct BaseRewardBody {
    CounterItem Counter;
    std::vector<RewardItem> Goods;
    std::vector<RewardItem> Props;
    std::vector<RewardItem> Accs;
    std::vector<RewardItem> Head;

    /// The currencies with a positive amount plus the entries of the four lists.
    int RewardTypeCount() const;
    bool IsEmpty() const;
    RewardBody ToRewardBody() const;
};

/// Heads are given once and never combined: Add, Clone and ToString leave them out.
struct RewardBody : BaseRewardBody {
    /// Counts of ids that this body already lists are summed; other entries are appended.
    void Add(const RewardBody& body);
    RewardBody Clone() const;
    /// One JSON object for each currency and item, such as {"coin":5}{"G_1001":2}. DataHelper::ParseReward reads it.
    std::string ToString() const;
};

/// A reward with the options of the dialog that shows it.
class RewardDialogData : public RewardBody {
public:
    using Action = std::function<void()>;

    static RewardDialogData GetFromRewardBody(const RewardBody& body);
    static RewardDialogData GetFromBeautyTask(const RewardBody& body);

    /// These two fix the close action: from then on it can be replaced, but not cleared.
    void SetNovaPassData(Action action);
    void SetUserHeadReward(int userHeadId, Action action);

    void ActivityReward(RewardBody body) { extraReward = std::move(body); }
    void ExtraAccReward(std::vector<RewardItem> acc) { extraAccs = std::move(acc); }

    void SetCloseAction(Action action);
    void SetFlyFinishAction(Action action);
    void TriggerCloseAction() const;
    void TriggerFlyFinishAction() const;

    std::string HighLightIcon;
    std::string HighLightNameLocailze;
    std::string TitleLocalize;
    bool HideMask = false;
    bool AutoJumpContinue = false;
    bool DontPlayFlyAnim = false;
    bool IsNovaPass = false;
    bool IsUserHead = false;
    bool ShowRandomRewardBar = false;
    int UserHeadId = 0;
    std::optional<RewardBody> extraReward;
    std::vector<RewardItem> extraAccs;

private:
    Action _closeAction;
    Action _flyFinishAction;
    bool _notNull = false;
};

struct PickBoxConfig;

namespace DataHelper {

/// The kind that a key of a reward text names, in any letter case.
RewardType GetRewardType(std::string_view key);
/// Throws std::invalid_argument for an item key whose id cannot be read.
RewardItem GetRewardItem(std::string_view key, double value);
/// Reads JSON objects of amounts, one after another or in an array. A fault ends the reading quietly.
std::vector<RewardItem> ParseReward(std::string_view reward);

/// Leaves out ads, hearts and heads.
std::vector<RewardItem> ConvertRewardBodyToList(const BaseRewardBody& reward);
/// Leaves out the kinds that have no place in a body, and ads and hearts.
RewardBody ConvertListToRewardBody(const std::vector<RewardItem>& items);

/// Pick boxes offer no goods in this game.
inline std::vector<int> GetPickBoxCandidateGoods(const PickBoxConfig& config) {
    return {};
}

/// Translated where the type has a text, else its name.
std::string GetAccTypeName(GameConfig::AccessoryType accessoryType);

} // namespace DataHelper
} // namespace GameLogic
