#pragma once

#include "GameLogic/Framework/Forms/BaseDialog.h"

namespace GameLogic {

enum class AnimationType {
    Content, ///< Drifts into place as it fades in.
    Arrow,   ///< Just appears.
};
ENUM_NAMES(AnimationType, Content, Arrow);

struct AnimationItem {
    Ref<Node> Target;
    AnimationType Type = AnimationType::Content;

    void Describe(Fields& fields) { fields("Target", Target)("Type", Type); }
};

/// A how-to-play dialog that reveals its items one after another, and then the control that closes it.
class AnimationOfHTP : public BaseDialog {
public:
    /// Fields: AnimEnable, Delay, PlayDur, ContentDelta, continueGo, Items, and those of the base.
    void Describe(Fields& fields) override;

protected:
    void OnInit(const UserData& userData) override;
    void OnOpen(const UserData& userData) override;
    void OnClose(bool isShutdown, const UserData& userData) override;

private:
    Task<> PlayAnimation();
    void PlayAnimItem(Ref<Node> target);

    bool _animEnable = true;
    float _delay = 0.3f;
    float _playDur = 0.5f;
    Vec2 _contentDelta{0, 100};
    Ref<Node> _continueGo;
    std::vector<AnimationItem> _items;

    /// Where the items that this opening has moved rest.
    PerOpening<std::vector<std::pair<Ref<Node>, Vec2>>> _originPositions{this, Forgotten::AtClose};
};

} // namespace GameLogic
