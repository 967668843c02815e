#pragma once

#include "GameLogic/Screw/UI/UIScrewTopBar.h"

namespace Platform {
class Image;
class Text;
} // namespace Platform

namespace GameConfig {
struct DRScrewExitConfig;
}

namespace pb {
class S2C_ScrewRevive;
}

namespace GameLogic {

class UIMoreLiveBanner;
enum class ReviveSource;

/// Asks whether to leave a level or, after a loss, offers a revive. Either way it walks through the steps of
/// `TbScrewExitConfig` that apply, and gives the level up after the last.
class UIScrewExitMsg : public BaseDialog {
public:
    /// Tells the framework what to prepare ahead of an opening: the icons of the first steps, which its tables name.
    /// Once a run, from the list of registrations (`Data/Wiring.h`).
    static void RegisterAhead();

    /// The setting that says that this dialog has been open before, which uses up the one free revive.
    static constexpr const char* LevelFirstReviveFreeAd = "LevelFirstReviveFreeAd";

    struct Data {
        int level = 0;
        /// The level is lost, rather than the player asking to leave.
        bool isFail = false;
        int step = 0;
        std::function<void()> reviveAction{};
        std::function<void()> failAction{};
        /// The tool that a revive uses; it chooses the first step's words.
        GoodsMainType goodType = GoodsMainType::Shelf;
    };

    enum class ExitType { close, revive, fail, exit };

    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;
    void OnClose(bool isShutdown, const UserData& userData) override;
    void AfterScaleAnimation(const UserData& userData) override;

private:
    void SetMsgInfo();
    void ShowWords(bool useVariant);
    void ShowButtons();
    void ShowPiggyBankStakes();
    void RefreshBanner();
    bool OffersRevive() const;

    /// Locks the buttons; false when they were locked already.
    bool TakeClick();
    void OnClickCloseBtn();
    void OnClickPlayBtn();
    void OnClickGiveUpBtn();
    void OnClickAgainBtn();
    void OnClickBuyBtn();
    void OnClickAdBtn();
    void OnReviveReply(const pb::S2C_ScrewRevive& reply);
    void Revive(std::optional<ReviveSource> source);
    void CloseFunc();
    void CloseEndFunc(ExitType type);

    Ref<Text> _titleText;
    Ref<Image> _iconImage;
    Ref<Text> _descTxt;
    Ref<Node> _giveUpBtn;
    Ref<Node> _playBtn;
    Ref<Node> _againBtn;
    Ref<Node> _buyBtn;
    Ref<Text> _costText;
    Ref<Node> _adBtn;
    Ref<Node> _adVideoImg;
    Ref<Node> _adFreeTxt;
    Ref<Node> _freeTxt;
    Ref<UIMoreLiveBanner> _uiMoreLiveBanner;
    Ref<Node> _pgInfoObj;
    Ref<Text> _pgNumTxt;
    Ref<Node> _pgAndPassInfoObj;
    Ref<Text> _pgNumTxt2;
    Ref<Text> _passNumTxt2;

    struct Shown {
        Data data;
        /// Taps wait until the panel is in place.
        bool breakClick = true;
        bool isRevived = false;
        bool isFreeRevive = false;
    };

    PerOpening<Shown> _shown{this};
    const DRScrewExitConfig* _screwExitConfig = nullptr;
    TopBarLoan _counters;
};

} // namespace GameLogic
