#pragma once

#include "GameBase/Namespaces.h"
#include "GameLogic/Framework/Reward/UISimpleReward.h"
#include "Platform/Scene/Component.h"
#include "Platform/Scene/Templates.h"

namespace Platform {
class GridLayoutGroup;
class Image;
class Text;
} // namespace Platform

namespace pb {
class Reward;
class S2C_StoreBuy;
} // namespace pb

namespace GameLogic {

/// One store offer as a banner in a dialog; template "Home/MoreLiveBanner". It hides itself while it has no offer.
class UIMoreLiveBanner : public Component {
public:
    using Action = std::function<void()>;

    /// When its host opens. A purchase runs `buySuccessAction`, shows the reward, and then runs `closeRewardAction`.
    void OnInit(Action buySuccessAction = {}, Action closeRewardAction = {});
    /// Shows the slot's offer; below 1, the pack of lives.
    void RefreshGift(int slotId = 0);
    /// When its host closes.
    void OnDispose();

    bool IsShowBanner() const { return _slotId > 0; }
    int SlotId() const { return _slotId; }
    /// Whether it has sent a buy and waits for the reply.
    bool IsBuying() const { return _isBuying; }

    void Describe(Fields& fields) override;

private:
    void ShowRewards(const pb::Reward& reward);
    void OnClickPayBtn();
    void Buy();
    void OnStoreBuyHandler(const pb::S2C_StoreBuy& reply);

    Ref<GridLayoutGroup> _layoutGroup;
    UISimpleRewardConfig _layoutConfig;
    Ref<Text> _availableText;
    Ref<Text> _discountText;
    Ref<Text> _nameText;
    Ref<Text> _costText;
    Ref<Image> _costIcon;
    Ref<Text> _diamondText;
    Ref<Text> _infiniteText;
    Ref<Image> _infiniteImg;
    Ref<Image> _goodImg;
    Ref<Node> _rewardRoot;
    TemplateRef _rewardPrefab;

    /// Owns a purchase that is under way.
    Lifetime _purchase{this};
    int _slotId = 0;
    bool _isBuying = false;
    Action _buySuccessAction;
    Action _closeRewardAction;
};

} // namespace GameLogic
