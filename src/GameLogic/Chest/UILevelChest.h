#pragma once

#include "GameLogic/Data/RewardItem.h"
#include "GameLogic/Framework/Forms/BaseDialog.h"
#include "GameLogic/Framework/Reward/RewardFlights.h"
#include "Platform/Scene/Templates.h"

namespace Platform {
class Animator;
class Image;
class Text;
} // namespace Platform

namespace pb {
class S2C_ScrewLevelChest;
}

namespace GameLogic {

class UIRewardBase;

/// Shows how many levels remain until the next chest. It opens with `true` when the player did not ask for it.
class UILevelChest : public BaseDialog {
public:
    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;

private:
    Ref<Text> _tipTxt;
    Ref<Text> _progressTxt;
    Ref<Image> _progressBar;
};

/// Claims a level's chest, opens it, and flies what was in it to the top bar.
class UILevelChestReward : public BaseDialog {
public:
    struct Data {
        int levelId = 0;
        /// Where the chest sets out, in the world, unless a node stands at `targetPath`.
        Vec2 boxFromPos{0};
        /// True on the home screen, false on the win panel.
        bool isAuto = false;
        /// Runs when the form closes.
        std::function<void()> callback{};
        std::string targetPath{};
    };

    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;
    void OnClose(bool isShutdown, const UserData& userData) override;

private:
    void ScrewLevelChestHandler(const pb::S2C_ScrewLevelChest& reply);
    void RefreshView();
    Task<> PlayRewardAnim();
    Task<> PlayDiamondAnimSound();
    void ShowAllReward();
    Ref<UIRewardBase> ShowReward(const RewardItem& reward);
    void ShowContinue(bool shown);
    void OnClickContinue();
    void Continue();
    void OnPlayFlyEffect(RewardType type, int id, Ref<Node> from);

    Ref<Platform::CanvasGroup> _maskImg;
    Ref<Node> _rewardRoot;
    TemplateRef _rewardItem;
    Ref<Node> _giftBoxRect;
    Ref<Animator> _giftAnimator;
    Ref<Animator> _titleAnimator;
    Ref<Node> _coinNodeObj;
    Ref<Node> _diamondNodeObj;
    Ref<Node> _continueTxt;
    Ref<Node> _continueBtn;
    Ref<UIRewardBase> _rewardDiamondItem;
    // Seconds of the chest's way to the centre, and from there to the rewards: at home, and on the win panel.
    float _time1 = 0.3f;
    float _time3 = 0.7f;
    float _time2 = 0.3f;
    float _time4 = 1.5f;
    float _soundSingleTime = 0.08f;
    float _soundDelayTime = 0.3f;
    int _soundNum = 15;
    float _flyDuration = 1;

    struct Shown {
        Data data;
        std::vector<RewardItem> chestRewardList;
        std::vector<Ref<UIRewardBase>> items;
        /// The kinds whose flight has landed, and been counted in on the bars.
        std::vector<RewardType> landed;
    };

    PerOpening<Shown> _shown{this};
    Coroutine _show;
    RewardFlights _flights{this};
    bool _anyFlying = false;
};

} // namespace GameLogic
