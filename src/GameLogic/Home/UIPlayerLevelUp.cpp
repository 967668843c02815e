/*
 * Presents a newly reached player level with its rewards and sends the reward cells flying once
 * the player closes the dialog. Opening builds a cell for each reward, has the top bar hold back
 * the coins, diamonds and lives, and only then starts the timed reveal. The list `_shown->items`
 * links opening and closing: a permitted tap empties it into flights, and OnClose settles with the
 * top bar whatever is still in it.
 */
#include "GameLogic/Home/UIPlayerLevelUp.h"

#include "GameLogic/Framework/Reward/RewardViews.h"

#include "GameBase/NodeExtension.h"
#include "GameLogic/Data/CounterExtension.h"
#include "GameLogic/Data/GoodsHelper.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbLevel.h"
#include "Platform/Animation/SkeletonAnimation.h"
#include "Platform/Core/Log.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {
namespace {

// Closing is refused for this long. The reveal reaches the bottom part after 1.4 + 0.1 + 0.1 s and
// its pop takes 0.15 s more, so it ends at about 1.75 s; a longer reveal needs a larger value
// here.
constexpr float UnclosableSeconds = 2;
constexpr float StarSeconds = 1.4f;
constexpr float PopInterval = 0.1f;

} // namespace

void UIPlayerLevelUp::RegisterAhead() {
    UIExtension::RegisterOpeningSound(EUIFormType::UIPlayerLevelUp, SoundHelper::PlayAudioUpgrade.key);
}

std::vector<RewardItem> UIPlayerLevelUp::CounterRewards(int level) {
    const DRLevel* row = TableMgr::Table().TbLevel().GetOrDefault(level);
    // A level without a row gives an empty list, so callers can loop over the result unchecked.
    return row ? CounterExtension::ToRewardItems(row->Counter) : std::vector<RewardItem>{};
}

void UIPlayerLevelUp::Describe(Fields& fields) {
    BaseDialog::Describe(fields);
    fields("flyDuration", _flyDuration)("removeHighLightDelay", _removeHighLightDelay)("levelText", _levelText);
    fields("dividObj", _dividObj)("rewardItemContainer", _rewardItemContainer);
    fields("rewardItemTemplate", _rewardItemTemplate)("skeletonStar", _skeletonStar)("bottom", _bottom);
    fields.Method("CloseThisPanel", this, &UIPlayerLevelUp::CloseThisPanel);
}

void UIPlayerLevelUp::OnOpen(const UserData& userData) {
    BaseDialog::OnOpen(userData);
    const auto* data = DataAs<UIPlayerLevelUpData>(userData);
    if (!data) {
        Log::Error("UserData is not an int type");
        Close();
        return;
    }
    // Stored before the level is looked up, so a close for want of a row still runs OnCloseAction.
    _shown->data = *data;
    const DRLevel* level = TableMgr::Table().TbLevel().GetOrDefault(_shown->data.Level);
    if (!level) {
        Log::Error("Not Found Level Info, level={}", _shown->data.Level);
        Close();
        return;
    }

    _levelText->SetText(std::to_string(_shown->data.Level));
    Timer::After(Opening(), UnclosableSeconds, [this] { _shown->isCanClose = true; });
    const std::vector<RewardItem> counters = CounterRewards(_shown->data.Level);
    for (const RewardItem& reward : counters)
        AddItem(reward);
    for (const GameConfig::Pair& goods : level->Goods)
        AddItem({RewardType::Goods, goods.Id, goods.Value});
    // Only the counters are held back; goods get a cell but no hold.
    AddTopUIDelayReward(counters);
    Coroutine::Start(Opening(), PlayerAnimation());
    SoundHelper::PlayAudioUpgrade();
}

void UIPlayerLevelUp::AddTopUIDelayReward(const std::vector<RewardItem>& counters) {
    for (const RewardType type : {RewardType::Coin, RewardType::Diamond, RewardType::Live}) {
        // Rewards of one type are summed, so coins of 100 and 50 make one call with 150. A type
        // without a reward is still passed on, with 0.
        int amount = 0;
        for (const RewardItem& reward : counters)
            amount += reward.type == type ? reward.cnt : 0;
        UiMgr::AddTopViewDelayAddReward(type, amount);
    }
}

void UIPlayerLevelUp::AddItem(const RewardItem& reward) {
    _shown->items.push_back(_rewardItemTemplate.Instantiate(_rewardItemContainer)->GetComponent<UIRewardBase>());
    _shown->items.back()->SetDataProvider(reward);
}

Task<> UIPlayerLevelUp::PlayerAnimation() {
    _rewardItemContainer->SetActive(false);
    _dividObj->SetActive(false);
    _bottom->SetActive(false);
    _skeletonStar->Play("Level_Up");
    co_await Delay(StarSeconds);
    _skeletonStar->Play("Level_Up_backlight", true);
    co_await Delay(PopInterval);
    _dividObj->SetActive(true);
    Pop(_rewardItemContainer);
    co_await Delay(PopInterval);
    Pop(_bottom);
}

void UIPlayerLevelUp::Pop(Ref<Node> node) {
    node->SetActive(true);
    Tweens::Sequence(Opening()).Append(Tweens::Scale(node, 1.5f, 0.1f)).Append(Tweens::Scale(node, 1, 0.05f));
}

void UIPlayerLevelUp::CloseThisPanel() {
    // Testing and clearing the flag in one step lets a single tap through; a further tap while the
    // dialog closes only gets the nod.
    if (!std::exchange(_shown->isCanClose, false)) {
        Nod();
        return;
    }
    // Taking the cells out of the list leaves it empty, so OnClose does not settle them a second
    // time.
    for (const auto& item : std::exchange(_shown->items, {}))
        _flights.Fly(item->ItemType, item->ItemId, item->GetNode(), _flyDuration, Depth() + 1);
    // Outlasts the opening, as the flights do.
    Timer::After(this, _flyDuration + _removeHighLightDelay, [this] { _flights.Lower(); });
    CloseWithSound();
}

void UIPlayerLevelUp::OnClose(bool isShutdown, const UserData& userData) {
    // Cells are left here when the dialog closes without a permitted tap. No flight was started
    // for them, so the bar is told now.
    for (const auto& item : _shown->items)
        UiMgr::PlayTopViewDelayAddAni(item->ItemType, 0);
    // The cells are instantiated anew at each opening and would otherwise pile up in the
    // container.
    NodeExtension::RemoveChildren(_rewardItemContainer);
    // The copy keeps the callback alive while it runs, even if it leads to the stored data being
    // replaced.
    if (const UIPlayerLevelUpData data = _shown->data; data.OnCloseAction && !isShutdown)
        data.OnCloseAction();
    BaseDialog::OnClose(isShutdown, userData);
}

REGISTER_COMPONENT(UIPlayerLevelUp);

} // namespace GameLogic
