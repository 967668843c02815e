#pragma once

// The level pass: a reward track along the player's level, with a free, an ad and a pay reward at each level.

#include "GameLogic/Framework/Forms/FormPart.h"
#include "GameLogic/Framework/Forms/UGuiForm.h"
#include "GameLogic/Passes/LevelPass/UILevelPassItem.h"
#include "Platform/Scene/Templates.h"
#include "Platform/Ui/RecyclableScrollRect.h"

namespace Platform {
class Button;
class Image;
class RectMask;
class Slider;
class Text;
} // namespace Platform

namespace GameLogic {

class UIGrayGroup;

/// The header's level bar and box, and the walk down the rows after levels were gained: a part of the form. The walk
/// and its scrolls hold the input cover; they belong to the form's opening and close the cover however they end.
class UILevelPassAnimMgr : public FormPart {
public:
    /// Reads the levels that this opening walks between.
    void Init();
    /// Positions the list and, when the player's level has changed since the last visit, replays the gain.
    void CheckAnimation(std::vector<LevelPassRow> passDataList);
    void CheckBoxAnim();
    void ShowAnimLevel();
    void ShowRealLevel();
    static float CalculateExpectedSliderValue();
    void PlayBoxIdleAnim();
    void CheckCellWhenNoAnim();

    int GetCanGetRewardIndex() const;
    int GetCanGetAdsRewardIndex() const;
    int GetNoAnimScrollIndex() const;
    int GetAnimationScrollIndex() const;
    Ref<UILevelPassItem> FindPassItem(int dataIndex) const;

    /// Fields: scrollRect, levelBarLevelSpine, boxSpine, levelSlider, levelText, expText.
    void Describe(Fields& fields) override;

private:
    Task<> DoAnimLevelBar(int lastLevel, int playerLevel);
    Task<> DoAnimation();
    Task<> DoBoxFirstOpenAnim();
    Task<> DoScrollAnim(int fromIndex, int toIndex, float time);
    void SetLevelSlider(float value);
    float LevelSlider() const;
    int RowCount() const { return static_cast<int>(_shown->passDataList.size()); }

    Ref<RecyclableScrollRect> _scrollRect;
    Ref<SkeletonAnimation> _levelBarLevelSpine;
    Ref<SkeletonAnimation> _boxSpine;
    Ref<Image> _levelSlider;
    Ref<Text> _levelText;
    Ref<Text> _expText;

    struct Shown {
        int lastAnimLevel = 1;
        int curPlayerLevel = 0;
        std::vector<LevelPassRow> passDataList;
    };
    /// Its rows are let go at the close.
    PerOpening<Shown> _shown{this, Forgotten::AtClose};
};

/// Form 161, opened by the level button of the main screen's top bar.
class UILevelPass : public UGuiForm, public IRecyclableCellSource {
public:
    /// Tells the framework what to prepare ahead of an opening: the sprites that its tables name. Once a run, from the
    /// list of registrations (`Data/Wiring.h`).
    static void RegisterAhead();

    Ref<Node> GetObject(int index) override;
    void ReturnObject(Ref<Node> trans) override;
    void ProvideData(Ref<Node> trans, int idx) override;

    void OnClickActiveBtn();
    void OnClickClaimAllBtn();
    void OnClickHowToPlayBtn();
    void OnClickCloseBtn();
    void OnClickItemGetReward(Ref<UILevelPassItem> item, LevelPassGetRewardType passType);
    void OpenUILevelPassActive();
    void OnGetPassReward(int level, LevelPassGetRewardType passType);
    void RefreshButton();
    void RefreshView() { RefreshButton(); }
    void Init(bool smoothScroll = false);
    void Dispose();

    /// Fields: animMgr, loopVerticalScrollRect, itemPrefab, activeBtnObj, claimBtnObj, claimFxObj, claimShiny,
    /// claimGrayGroup, claimAllBtn, maskRect, prefabAfterReward.
    void Describe(Fields& fields) override;

protected:
    /// Builds the rows that the list's first fill shows, so that a pass built ahead of its opening leaves that opening
    /// only their binding.
    void OnAwake() override;
    void OnOpen(const UserData& userData) override;
    void OnClose(bool isShutdown, const UserData& userData) override;

private:
    void OnLevelPassGetRewardHandler(const S2C_LevelPassGetReward& msg);
    void ShowAfterRewardEffect(LevelPassGetRewardType replyType);
    void OnNewUserGuideEnd();
    /// The list keeps its rows in its pool, built from the row template under the form.
    void SetUpPool();

    Ref<UILevelPassAnimMgr> _animMgr;
    Ref<RecyclableScrollRect> _loopVerticalScrollRect;
    TemplateRef _itemPrefab;
    Ref<Node> _activeBtnObj;
    Ref<Node> _claimBtnObj;
    Ref<Node> _claimFxObj;
    Ref<Node> _claimShiny;
    Ref<UIGrayGroup> _claimGrayGroup;
    Ref<Button> _claimAllBtn;
    Ref<RectMask> _maskRect;
    TemplateRef _prefabAfterReward;

    std::vector<LevelPassRow> _dataList;
    /// The claim under way, or the last one: its row and its type. The row is let go at the close.
    struct Claim {
        Ref<UILevelPassItem> item;
        LevelPassGetRewardType type = LevelPassGetRewardType::Free;
    };
    PerOpening<Claim> _claim{this, Forgotten::AtClose};
};

} // namespace GameLogic
