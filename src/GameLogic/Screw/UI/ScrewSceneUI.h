#pragma once

#include "GameBase/Namespaces.h"
#include "GameLogic/Framework/Reward/HeldInFlight.h"
#include "Platform/Core/Timer.h"
#include "Platform/Scene/Component.h"
#include "Platform/Tween/Tween.h"

namespace Platform {
class Animator;
class Image;
class Text;
} // namespace Platform

namespace GameConfig {
struct DRLevelAdvance;
}

namespace GameLogic {

class ScrewToolBtn;
class UIDepth;

/// The HUD of a level: the way out, the painted share, the diamonds, a folding list of settings, and the tools.
class ScrewSceneUI : public Component {
public:
    using Action = std::function<void()>;

    /// At the start of every attempt.
    void Init(int level);
    void SetUIDepth(int layer);
    /// Raises the tools above the strip that a banner ad takes.
    void MakeRoomForBanner(bool hasBanner);
    /// The board is clear: the HUD takes no more taps.
    void OnScrewFinished();

    /// The player's diamonds, but for those that are still to fly in: held back by a dialog in the air, or paid by a
    /// win whose panel or whose home's level-up is still to show them.
    void UpdateDiamond();
    /// Marks what a restart costs: a life, or nothing while lives are unlimited.
    void RefreshLiveState();
    /// Ignored while the list is folding or unfolding.
    void ShowBtnList(bool isShow, bool isAnim);

    /// A star flies from the world position `startPos`, and the bar then runs to `rate`. A rate of 0 shows at once.
    void UpdateExp(float rate, Vec2 startPos);
    /// In the world.
    Vec2 GetStarPos() const;

    void InitToolList(bool isShowBtn);
    /// While held, a tap on a tool only makes it nod, as one refused for a moment.
    void HoldTools(bool held);
    void RefreshToolList();
    /// Points at a tool's button and then runs `callback`; does neither when there is no such button.
    void SetToolBtnById(int goodId, const Action& callback);
    /// The shade under the boards while the hammer waits, at the order `showLayer`. Its button runs `cancelAct`, but
    /// not for the second tap of a double tap on the tool, which lies under it.
    void ShowToolMask(bool isShow, int showLayer = 0, Action cancelAct = {});
    /// True the first time that it is asked about a level that unlocks something.
    static bool ShowToolGuide(int level);
    /// The strip of the tools.
    Ref<Node> BottomArea() const;

    void Describe(Fields& fields) override;

protected:
    void OnAwake() override;
    void Update() override;

private:
    static void DecodeDialogsAhead();
    void ApplyDepths();
    void RefreshSwitchMarks();
    void OnLivesArrived();

    void OnClickSettingMask();
    void OnClickSettingBtn();
    void OnClickAgainBtn();
    void OnClickMailBtn();
    void OnClickMusicBtn();
    void OnClickEffectBtn();
    void OnClickShakeBtn();
    void OnClickBackBtn();
    void OnClickToolCloseBtn();

    Ref<UIDepth> _topUIDepth;
    Ref<UIDepth> _bottomUIDepth;
    Ref<UIDepth> _toolMaskUIDepth;
    Ref<UIDepth> _settingMaskDepth;
    Ref<Image> _settingMaskImg;
    Ref<Node> _btnListNode;
    Ref<Node> _againBtn;
    Ref<Node> _musicForbid;
    Ref<Node> _effectForbid;
    Ref<Node> _shakeForbid;
    Ref<Node> _reduceLiveObj;
    Ref<Node> _infiniteLiveObj;
    Ref<Text> _coinCountTxt;
    Ref<Node> _uiMask;
    Ref<Animator> _hammerAnimator;
    Ref<Image> _expBarImg;
    Ref<Text> _expTxt;
    Ref<Node> _starIcon;

    int _curLevel = 0;
    int _curUIDepth = 0;
    bool _isShowBtnList = false;
    std::vector<Ref<ScrewToolBtn>> _btnList;
    Action _cancelUseToolAct;
    Sequence _btnListTween;
    Sequence _progressSeq;
    double _fillStartsAt = 0; ///< when the bar's fill under way began or begins, in game time
    Timer _refreshLive;
    Timer _flyLive;
    Timer _hideToolMask;
    Timer _cancelGuard;
    Timer _decodeDialogsAhead;
    HeldInFlight _heldDiamonds{RewardType::Diamond};
    /// What is held back for a flight is dropped with the attempt.
    Lifetime _attempt{this};
};

/// A milestone on the way to the next unlock, for a strip that shows them.
class AdvanceItem : public Component {
public:
    void Init(const DRLevelAdvance& config);
    void ShowEffect(bool isShow) { _effectObj->SetActive(isShow); }
    void SetPos(float posX);

    /// Fields: icon, lockTxt, effectObj.
    void Describe(Fields& fields) override;

private:
    Ref<Image> _icon;
    Ref<Text> _lockTxt;
    Ref<Node> _effectObj;
};

} // namespace GameLogic
