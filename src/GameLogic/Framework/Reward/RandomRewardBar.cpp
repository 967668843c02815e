/*
 * Lays out reward segments and moves an arrow to and fro across them. `RefreshUI` has to come
 * before `StartSliding`, because it stores the data and measures the width that the arrow travels.
 * The arrow's position is the one source for the current segment: the amount text and the ad
 * button both read it back through `GetCurrentSegment`.
 */
#include "GameLogic/Framework/Reward/RandomRewardBar.h"

#include "GameBase/NodeExtension.h"
#include "GameLogic/Ads/AdManager.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "Platform/Core/Time.h"
#include "Platform/Tween/Ease.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {

void RandomRewardBar::Describe(Fields& fields) {
    fields("adMark", _adMark)("arrowImage", _arrowImage)("amountText", _amountText);
    fields("segmentsContainer", _segmentsContainer)("segmentPrefabRed", _segmentPrefabs[0]);
    fields("segmentPrefabYellow", _segmentPrefabs[1])("segmentPrefabGreen", _segmentPrefabs[2]);
    fields.Method("OnClickAdButton", this, &RandomRewardBar::OnClickAdButton);
    fields.Method("OnClickNormalBtn", this, &RandomRewardBar::OnClickNormalBtn);
}

void RandomRewardBar::RefreshUI(RandomRewardBarData data) {
    _data = std::move(data);
    NodeExtension::RemoveChildrenImmediate(_segmentsContainer);
    for (const RandomRewardBarSegmentData& segment : _data.Segments) {
        // Colours count from 1 and the prefabs from 0, so 1 to 3 pick entries 0 to 2. The check
        // has to come before the index.
        if (segment.SegmentColor < 1 || segment.SegmentColor > std::ssize(_segmentPrefabs))
            throw Error("A reward bar has no segment colour {}", segment.SegmentColor);
        const Ref<Node> view = _segmentPrefabs[segment.SegmentColor - 1]->Clone(_segmentsContainer);
        view->SetActive(true);
        view->GetComponentInChildren<Text>(Inactive::Include)
            ->SetText(fmt::format("X{}", _data.OriginalRewardCount + segment.RewardCount));
    }
    _adMark->SetActive(_data.NeedAd);
    _arrowImage->SetLocalPosition({0, _arrowImage->LocalPosition().y});
    // Measured only here: if the arrow's parent changes size, the bar needs another `RefreshUI`.
    _slidingWidth = _arrowImage->Parent()->Size().x;
}

void RandomRewardBar::StartSliding() {
    _slidingTime = 0;
    _sliding = true;
    _arrowImage->SetLocalPosition({0, _arrowImage->LocalPosition().y});
}

void RandomRewardBar::Update() {
    if (!_sliding)
        return;
    _slidingTime = std::fmod(_slidingTime + Time::Delta(), 2 * SlidingDuration);
    // Rises from 0 to 1 and falls back: 0.8 s gives 0.5, 1.6 s gives 1, 2.4 s gives 0.5. The time
    // wraps at 3.2 s, where the arrow is back at the left.
    const float across = 1 - std::abs(_slidingTime / SlidingDuration - 1);
    _arrowImage->SetLocalPosition({_slidingWidth * ApplyEase(Ease::InOutQuad, across), _arrowImage->LocalPosition().y});
    if (const RandomRewardBarSegmentData* segment = GetCurrentSegment()) {
        _amountText->SetText(std::to_string(_data.OriginalRewardCount + segment->RewardCount));
        SlidingUpdateEvent(_data, *segment);
    }
}

const RandomRewardBarSegmentData* RandomRewardBar::GetCurrentSegment() const {
    const int count = static_cast<int>(_data.Segments.size());
    if (count == 0)
        return nullptr;
    const float across = InverseLerp(0, _slidingWidth, _arrowImage->LocalPosition().x);
    // At the right end `across` is 1, which with five segments would give index 5; the minimum
    // keeps it at 4.
    return &_data.Segments[std::min(static_cast<int>(across * static_cast<float>(count)), count - 1)];
}

void RandomRewardBar::OnClickAdButton() {
    const RandomRewardBarSegmentData* current = GetCurrentSegment();
    if (!current)
        return;
    const bool wasSliding = std::exchange(_sliding, false);
    // The segment is copied, since an ad may end after `_data` has been filled anew. Listeners get
    // a pointer into this callback, so they must not keep it.
    const auto win = [this, segment = *current] { RewardFinishEvent(true, _data, &segment); };
    if (!_data.NeedAd)
        return win();
    // Goes on from where the arrow stopped, as `_slidingTime` is kept. A slide started in the
    // meantime is not stopped, and a bar that is disabled by then stays still.
    const auto resume = [this, wasSliding] { _sliding |= wasSliding && IsActiveAndEnabled(); };
    AdManager::Instance().ShowRewardedAd(this, _data.AdSceneName, win, resume, resume);
}

void RandomRewardBar::OnClickNormalBtn() {
    SoundHelper::PlayIconClick();
    RewardFinishEvent(false, _data, nullptr);
}

REGISTER_COMPONENT(RandomRewardBar);

} // namespace GameLogic
