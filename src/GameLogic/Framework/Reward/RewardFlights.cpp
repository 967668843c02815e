/*
 * Sends a reward flying to its item on the main screen and raises that item for the time being.
 * The first lift starts a watch on the forms, and `Lower` ends the watch together with all lifts,
 * after which a new round can begin.
 */
#include "GameLogic/Framework/Reward/RewardFlights.h"

#include "GameBase/GameEvent.h"
#include "GameLogic/Anim/AnimManager.h"
#include "GameLogic/Framework/Reward/RewardViews.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameMain/Constant.h"

namespace GameLogic {

bool RewardFlights::Fly(RewardType type, int id, Ref<Node> from, float duration, int order,
                        std::function<void()> onLanded) {
    const std::optional<EHighLightType> target = UIRewardMgr::HighLightTypeOf(type);
    if (!target)
        return false;
    // The lift stays even if no flight starts; it lasts until `Lower`.
    Lift(*target, id, order);

    const float scale = type == RewardType::Activity ? 1 : 0;
    // The landing callback does not capture `this`, so it may run after this object is gone.
    const bool flies = AnimManager::Instance().PlayItemFly(type, id, from, duration, scale, [type, onLanded] {
        CountIn(type);
        if (onLanded)
            onLanded();
    });
    if (!flies)
        CountIn(type);
    return flies;
}

void RewardFlights::Lift(EHighLightType target, int id, int order) {
    // The order left from an earlier round must not count, so the first lift sets it outright.
    if (_lifts.empty() || order < _lowestOrder)
        _lowestOrder = order;
    if (_lifts.empty())
        WatchForms();
    UiMgr::HighlightUiItem(true, target, order, id);
    _lifts.emplace_back(target, id);
}

void RewardFlights::WatchForms() {
    GameEvent::AddEventListener(Events::UGUIFormOpen, _watch, [this](EUIFormType form) { _opened.push_back(form); });
    // With a lowest order of 31, an opened form at 30 or above lowers the lifts. Forms that opened
    // before the watch are not in `_opened` and lower nothing.
    GameEvent::AddEventListener(Events::UGUIFormDepthChanged, _watch, [this](EUIFormType form) {
        // The lifting dialog stands one below its lifts.
        if (std::ranges::count(_opened, form) > 0 && UiMgr::GetFormDepth(form) >= _lowestOrder - 1)
            Lower();
    });
}

void RewardFlights::Lower() {
    _watch.Cancel();
    _opened.clear();
    // The list is emptied before the calls, so a `Lower` that they might set off finds nothing
    // left to do.
    for (const auto& [target, id] : std::exchange(_lifts, {}))
        UiMgr::HighlightUiItem(false, target, 0, id);
}

void RewardFlights::CountIn(RewardType type) {
    constexpr float CountUpSeconds = 0.5f;
    UiMgr::PlayTopViewDelayAddAni(type, CountUpSeconds);
}

} // namespace GameLogic
