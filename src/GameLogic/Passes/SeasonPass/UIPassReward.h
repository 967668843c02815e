#pragma once

// The chest of the VIP track, opened.

#include "GameLogic/Data/RewardItem.h"
#include "GameLogic/Framework/Forms/UGuiForm.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

namespace Platform {
class SkeletonAnimation;
} // namespace Platform

namespace GameLogic {

class UIRewardBase;

struct UIPassRewardData {
    int VIPLevel = 0;
    std::vector<RewardItem> RewardList;
    /// Runs when the form closes.
    std::function<void()> OnCloseAction;
    static UIPassRewardData Create(std::vector<RewardItem> reward, int vipLevel, std::function<void()> onClose) {
        return {vipLevel, std::move(reward), std::move(onClose)};
    }
};

/// Form 847: the chest of the VIP track opens, its rewards show, and a tap flies them home.
class UIPassReward : public UGuiForm {
public:
    void OnClickContinueBtn();
    bool IsBreakClick() const { return _shown->isBreakClick; }
    bool IsCanClose() const { return _shown->canClose; }

    /// Fields: spineAnimation, particleObj, continueBtn, imgChestBg, txtTitle, txtContent, coinPrefab, goodsPrefab,
    /// rewardRootObj, childrenContent, continueTextObj, flyDuration, removeHighLightDelay, staticReward1.
    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;
    void OnClose(bool isShutdown, const UserData& userData) override;

private:
    void InitData();
    void RefreshView();
    void CreateCoinItem(RewardType type, int count);
    void CreateRewardItem(const std::vector<RewardItem>& list, const Ref<UIRewardBase>& prefab);
    Task<> DoAnim();
    void PlayItemFly();
    void OnPlayFlyEffect(RewardType type, int id, int count, Ref<Node> rect);
    void DelayRemoveHighLight();
    void DestroyItems();

    Ref<SkeletonAnimation> _spineAnimation;
    Ref<Node> _particleObj;
    Ref<Button> _continueBtn;
    Ref<Image> _imgChestBg;
    Ref<Text> _txtTitle, _txtContent;
    Ref<UIRewardBase> _coinPrefab, _goodsPrefab;
    Ref<Node> _rewardRootObj;
    Ref<Node> _childrenContent;
    Ref<Node> _continueTextObj;
    float _flyDuration = 1;
    float _removeHighLightDelay = 0.5f;
    Ref<Node> _staticReward1;

    struct Shown {
        std::optional<UIPassRewardData> data;
        bool isBreakClick = false;
        bool canClose = true;
        bool flown = false;
        std::vector<Ref<UIRewardBase>> items;
        int expCount = 0, diaCount = 0, coinCount = 0, liveCount = 0;
        std::vector<RewardItem> goodsList;
        std::vector<std::function<void()>> removeHL;
    };
    PerOpening<Shown> _shown{this};
    Coroutine _reveal;
};

} // namespace GameLogic
