#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Scene/Component.h"

namespace Platform {
class SkeletonAnimation;
}

namespace GameLogic {

/// Shows a character's saved look inside a form: the skeleton below `root`, with every listed accessory's skins and no
/// animation.
class HumanClipper : public Component {
public:
    int HumanId() const { return _humanId; }
    /// Nothing for 0, nor for the same id unless `forceUpdate`. With `skipFrame` the look is built in the next frame,
    /// once however often it is asked for.
    void SetHumanId(int newHumanId, bool skipFrame, bool forceUpdate);
    void SetSkeletonVisible(bool v);
    void updateHumanView();

    /// Fields: humanId, root.
    void Describe(Fields& fields) override;

protected:
    void OnStart() override;

private:
    int _humanId = 0;
    Ref<Node> _root;
    Ref<SkeletonAnimation> _skeletonGraphic;
    Timer _deferred;
};

} // namespace GameLogic
