#pragma once

#include "GameLogic/Framework/Forms/BaseDialog.h"

namespace Platform {
class Text;
}

namespace pb {
class S2C_StoreBuy;
class S2C_StoreFiniteLiveGet;
} // namespace pb

namespace GameLogic {

class UIMoreLiveBanner;

enum class UIMoreLiveState { None, CountDown, Full, Infinite };

/// Shows the lives and the time to the next one, and refills them for diamonds or an ad.
class UIMoreLive : public BaseDialog {
public:
    UIMoreLiveState State() const { return _shown->currentState; }

    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;
    void OnClose(bool isShutdown, const UserData& userData) override;
    void AfterScaleAnimation(const UserData& userData) override;

private:
    void RefreshView();
    void CheckState();
    void UpdateState(UIMoreLiveState state);
    /// In a level, lifts the top bar's diamonds and lives above the dialog.
    void LiftCounters(bool lifted);
    void OnClickPlayBtn();
    void OnClickDiamondBtn();
    void OnClickAdBtn();
    void OnBuyLive(int slotId);
    void OnStoreBuyHandler(const pb::S2C_StoreBuy& reply);

    Ref<Node> _livePart;
    Ref<Text> _liveText;
    Ref<Node> _infinitePart;
    Ref<Node> _countDownObj;
    Ref<Text> _countDownText;
    Ref<Text> _infoText;
    Ref<Text> _costDiamond;
    Ref<Text> _addInfinite;
    Ref<Text> _addAd;
    Ref<Node> _buyBtnGroup;
    Ref<Node> _adBtn;
    Ref<Node> _diamondBtn;
    Ref<Node> _playBtn;
    Ref<UIMoreLiveBanner> _uiMoreLiveBanner;

    struct Shown {
        UIMoreLiveState currentState = UIMoreLiveState::None;
        /// The diamonds that the refill under way costs; nothing while none is.
        std::optional<int> pendingCost;
    };
    PerOpening<Shown> _shown{this};
    bool _countersLifted = false;
};

/// Gives a few lives for nothing, a limited number of times. Only after a refusal can it be left without them.
class UIFiniteLive : public BaseDialog {
public:
    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;

private:
    void OnClickFreeBtn();
    void OnClickBgCloseBtn();
    void OnStoreFiniteLiveGetHandler(const pb::S2C_StoreFiniteLiveGet& reply);

    struct Shown {
        bool isBgCanClick = false;
    };
    Ref<Text> _liveCntText;
    PerOpening<Shown> _shown{this};
};

} // namespace GameLogic
