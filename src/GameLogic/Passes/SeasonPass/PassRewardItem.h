#pragma once

// A level of the season pass's list.

#include "GameBase/Namespaces.h"
#include "GameLogic/Data/RewardItem.h"
#include "Platform/Scene/Component.h"
#include "Platform/Scene/Templates.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {

class PassRewardItem;
class RewardTemplate;
class UILevelPassRewardItem;

/// What a row's taps ask of the screen.
class IPassRewardListener {
public:
    virtual ~IPassRewardListener() = default;
    virtual void FreeInfoClicked(PassRewardItem& row) = 0;
    virtual void FreeRewardClicked(PassRewardItem& row) = 0;
    virtual void VipInfoClicked(PassRewardItem& row) = 0;
    virtual void VipRewardClicked(PassRewardItem& row) = 0;
};

/// One level of the season pass: the free and ad rewards on the left, the level on the line in the middle, the VIP
/// reward on the right. It reads the pass state each time it refreshes.
class PassRewardItem : public Component {
public:
    IPassRewardListener* Listener = nullptr;

    int Data() const { return _data; }
    /// Names the row's node after the level.
    void SetDataProvider(int level, bool doRefresh);
    /// The arguments are the caller's, and the row reads the state instead.
    void RefreshView(int currentLevel = 0, float scaleVerticleDur = 0);
    void SetRewards();
    void RefreshFree();
    void RefreshVip();
    /// Whether the first VIP goods of the level is a box; `boxId` is that goods, or 0 without VIP goods.
    bool IsVipBoxLevel(int& boxId) const;
    /// Moves the cells' rewards and buttons into the cells, so that a highlighted cell carries them.
    void SetGuideStruct();

    void OnFreeClaimClicked();
    void OnVipClaimClicked();
    void OnFreeInfoClicked();
    void OnVipInfoClicked();

    // The line of the level being worked towards.
    void PlayLine(std::string_view name, bool loop);
    void PlayIdleLine();
    void PlayShowLine();
    void PlayHideLine();
    void HideLine();

    void PlayLevelOn(float dur);
    /// Opens the VIP lock, then refreshes.
    void PlayUnlock();

    Ref<Node> LeftBack() const { return _leftBack; }
    Ref<Node> RightBack() const { return _rightBack; }
    Ref<Node> LineHolder() const { return _lineSelBottom; }

    /// Fields: LinePrefab, LockPrefab, Star, TxtLevelGreen, LeftBack, RightBack, LeftGoodsIcon, LineSelBottom,
    /// freeItems, RightReward, GreenImg, LeftGray, RightGray, LeftGou, RightGou, RightLock, LeftClaim, LeftAdsClaim,
    /// RightClaim, AdsRewardLock, progressBg1, progressBg2.
    void Describe(Fields& fields) override;

private:
    void OnDestroy() override;
    static void SetReward(const std::vector<RewardItem>& list, const std::vector<Ref<UILevelPassRewardItem>>& cells);

    TemplateRef _linePrefab;
    TemplateRef _lockPrefab;
    Ref<Node> _star;
    Ref<Text> _txtLevelGreen;
    Ref<Node> _leftBack;
    Ref<Node> _rightBack;
    Ref<Image> _leftGoodsIcon;
    Ref<Node> _lineSelBottom;
    std::vector<Ref<UILevelPassRewardItem>> _freeItems;
    Ref<RewardTemplate> _rightReward;
    Ref<Image> _greenImg;
    Ref<Node> _leftGray, _rightGray;
    Ref<Node> _leftGou, _rightGou;
    Ref<Node> _rightLock;
    Ref<Node> _leftClaim;
    Ref<Node> _leftAdsClaim;
    Ref<Node> _rightClaim;
    Ref<Node> _adsRewardLock;
    Ref<Node> _progressBg1, _progressBg2;

    int _data = 0;
    Timer _lineTimer;
};

} // namespace GameLogic
