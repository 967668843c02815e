#pragma once

#include "GameLogic/Data/RewardItem.h"
#include "GameLogic/UI/UIBase/UGuiForm.h"
#include "GameProto/Network/Messages.h"

namespace Platform {
class Image;
}

namespace GameLogic {

struct UISimpleRewardFlyData {
    pb::Reward Reward;
    /// Runs once, after the popup has closed.
    std::function<void()> OnCloseAction;
};

/// The icon of one reward, which stands for a moment where its fly begins.
class UISimpleRewardFlyItem : public Component {
public:
    void SetDataProvider(const RewardItem& rewardItem);
    const RewardItem& Data() const { return _data; }
    Ref<Image> GetIconImg() const { return _iconImage; }
    void SetVisible(bool visible);

    /// Fields: root, iconImage.
    void Describe(Fields& fields) override;

private:
    Ref<Node> _root;
    Ref<Image> _iconImage;
    RewardItem _data;
};

/// Flies a reward to its places without asking for a tap. Open it with `UiMgr::FlyReward`.
class UISimpleRewardFly : public UGuiForm {
public:
    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;
    void OnClose(bool isShutdown, const UserData& userData) override;
    void OnClosed() override;

private:
    void BeginRewardFly();
    void OnRewardItemFly(UISimpleRewardFlyItem& item) const;

    float _flyDuration = 0.7f;
    float _effectScale = 1;
    Ref<Node> _childrenContent;
    Ref<UISimpleRewardFlyItem> _itemPrefab;

    std::vector<Ref<UISimpleRewardFlyItem>> _listItems;
    std::function<void()> _onCloseAction;
};

} // namespace GameLogic
