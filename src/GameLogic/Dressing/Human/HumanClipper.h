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

/// Shows or hides the characters laid below `holder` in their saved looks (each drawn by a `HumanClipper`, the holder's
/// own included); shown, each wears the look saved now. With an id, only that character shows, and the others hide. A
/// talk lays one in where a speaker's picture would go, such as Poppy, who wears what the player gave her.
void ShowSavedLook(const Node& holder, bool show, int onlyHumanId = 0);

} // namespace GameLogic
