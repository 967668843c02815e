#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Scene/Component.h"

namespace Platform {
class Text;
}

namespace GameLogic {

struct RandomRewardBarSegmentData {
    static constexpr int SegmentColorRed = 1;
    static constexpr int SegmentColorYellow = 2;
    static constexpr int SegmentColorGreen = 3;

    int SegmentColor = SegmentColorRed;
    /// On top of the original amount.
    int RewardCount = 0;
};

struct RandomRewardBarData {
    int OriginalRewardCount = 0;
    /// The placement of the ad that `NeedAd` asks for.
    std::string AdSceneName;
    bool NeedAd = false;
    /// From the left; all are equally wide.
    std::vector<RandomRewardBarSegmentData> Segments;

    static RandomRewardBarData Create(std::string adSceneName, bool needAd, int oriRewardCnt,
                                      std::vector<RandomRewardBarSegmentData> segments) {
        return {oriRewardCnt, std::move(adSceneName), needAd, std::move(segments)};
    }
};

/// An arrow slides over segments of extra reward. The player takes the plain amount, or stops the arrow with the ad
/// button. The bar only reports that; granting is up to its listeners. The template is `Rewards/RandomRewardBar`.
class RandomRewardBar : public Component {
public:
    static constexpr float SlidingDuration = 1.6f;

    /// Whether the extra was won, and the segment if it was.
    Signal<bool, const RandomRewardBarData&, const RandomRewardBarSegmentData*> RewardFinishEvent;
    /// Each frame in which the arrow moves.
    Signal<const RandomRewardBarData&, const RandomRewardBarSegmentData&> SlidingUpdateEvent;

    /// Throws for a segment of an unknown colour.
    void RefreshUI(RandomRewardBarData data);
    void StartSliding();
    /// Null when there are no segments.
    const RandomRewardBarSegmentData* GetCurrentSegment() const;

    void Describe(Fields& fields) override;

protected:
    void OnDisable() override { _sliding = false; }

private:
    void Update() override;
    void OnClickAdButton();
    void OnClickNormalBtn();

    Ref<Node> _adMark;
    Ref<Node> _arrowImage;
    Ref<Text> _amountText;
    Ref<Node> _segmentsContainer;
    /// By colour.
    std::array<Ref<Node>, 3> _segmentPrefabs;

    RandomRewardBarData _data;
    float _slidingWidth = 0;
    float _slidingTime = 0;
    bool _sliding = false;
};

} // namespace GameLogic
