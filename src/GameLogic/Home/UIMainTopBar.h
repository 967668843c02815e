#pragma once

#include "GameLogic/Data/UIEventArgs.h"
#include "GameLogic/Framework/Forms/FormPart.h"
#include "Platform/Tween/Tween.h"

#include <array>

namespace Platform {
class Image;
class Text;
} // namespace Platform

namespace GameConfig {
struct DRLevel;
}

namespace pb {
class S2C_PlayerCounter;
}

namespace GameLogic {

class UIMainTopBar;

// The bar and its three companions are parts of the form that shows them (home, or the level's top bar): each is
// entered as the form opens and left as it closes, the bar first, then the lifts, the red points and the level.

/// The player's level and the experience towards the next. What is gained behind a dialog is shown when that closes.
class UIMainTopBarLevel : public FormPart {
public:
    /// 0 to 1; 0 at the top level and 1 without a current row.
    static float CalculateExpectedFillAmount(const DRLevel* current, const DRLevel* next, int exp);

    void OnOpen(const UserData& userData) override;
    void OnClose(bool isShutdown, const UserData& userData) override;
    void RefreshLevel(int level);
    void RefreshExp(int exp);
    void ResetIcon();
    /// Opens the level pass.
    void OnClickLevelBtn();
    void Describe(Fields& fields) override;

private:
    Ref<Text> _levelText;
    Ref<Node> _levelIcon;
    Ref<Image> _expImageMask;

    Sequence _fill;
    int _lastRefreshLevelOfExp = -1;
    int _lastRefreshExp = -1;
};

/// Polls the red points of the bar, each of which the template may leave out, while the form is open.
class UIMainTopBarRedPoint : public FormPart {
public:
    void OnOpen(const UserData& userData) override;
    void Describe(Fields& fields) override;

private:
    void Refresh();

    Ref<Node> _levelPassRedPoint;
    Ref<Node> _shopRedPoint;
};

/// Lifts items of the bar above dialogs. Lifts of one item nest.
class UIMainTopBarHighLight : public FormPart {
public:
    void OnOpen(const UserData& userData) override;
    /// Lowers every item that is still lifted.
    void OnClose(bool isShutdown, const UserData& userData) override;
    void Describe(Fields& fields) override;

private:
    void OnUiHighLightHandler(const UIHighLightArgs& args);
    /// Empty for a type that is not the bar's.
    Ref<Node> RootOf(EHighLightType type) const;
    void HighlightTopBarItem(EHighLightType type, int sortOrder);
    void RemoveHighlightTopBarItem(EHighLightType type, bool restore);
    void RemoveAllHighlightTopBar(bool restore);

    Ref<Node> _levelRoot;
    Ref<Node> _liveRoot;
    Ref<Node> _coinRoot;
    Ref<Node> _diamondRoot;
    Ref<UIMainTopBar> _topBar;
    /// The orders of the lifts beneath the present one.
    std::map<EHighLightType, std::vector<int>> _cacheSortOrder;
};

/// The strip at the top of the home screen: level, lives, coins, diamonds and the way to the settings.
class UIMainTopBar : public FormPart {
public:
    void OnOpen(const UserData& userData) override;
    void RefreshView();
    /// Undoes what a flight's landing may have left on the icons.
    void ResetIcon();
    /// Part of a purse is held back for what is on its way to the bar, until it has landed and been counted in.
    bool HoldsBack() const;

    /// The "+" marks of a counter show while the store can be entered.
    void RefreshAddBtnState(EHighLightType counter);
    void HideAddBtn(EHighLightType counter);

    void Describe(Fields& fields) override;

private:
    /// Lives, coins or diamonds.
    struct Purse {
        Ref<Text> text;
        Ref<Node> icon;
        std::vector<Ref<Node>> addObjs;
    };
    /// The part of a purse that is held back while it flies to the bar.
    struct Held {
        int amount = 0;
        Tween countUp;
        /// How long the amount has waited with no dialog in sight that could still send it.
        float unclaimedSeconds = 0;
    };

    void Update() override;
    Purse* PurseOf(RewardType type);
    /// Null for a type that is no purse.
    Held* HeldOf(RewardType type);
    void ShowAddObjs(EHighLightType counter, bool shown);
    void RefreshAddBtnStates();
    void RefreshPurse(RewardType type);
    void HoldBack(RewardType type, int amount);
    void CountUp(RewardType type, float seconds);
    void OnPlayerCounterUpdate(const pb::S2C_PlayerCounter& reply);
    void CheckLiveTimer();
    void UpdateLiveCd();
    void OnClickSettingBtn();
    void OnClickLiveBtn();
    void OnClickCoinBtn();
    void OnClickDiamondBtn();
    void OnClickShopBtn();

    Ref<UIMainTopBarLevel> _levelComponent;
    Purse _coins;
    Purse _diamonds;
    Purse _lives;
    Ref<Node> _liveAddObj;
    Ref<Node> _normalLive;
    Ref<Node> _infiniteLive;
    Ref<Node> _liveTimeDownBgObj;
    Ref<Text> _liveTimeDownText;
    Ref<Node> _goDisconnect;

    Timer _liveTimer;
    struct Shown {
        /// Coins, diamonds and lives, in the order of `Purses`.
        std::array<Held, 3> held;
        /// The limit may cut a reward of lives short, so no more is held back than the last update brought.
        int knownLives = 0;
        int livesGained = 0;
    };
    /// What is held back is let go at the close.
    PerOpening<Shown> _shown{this, Forgotten::AtClose};
};

} // namespace GameLogic
