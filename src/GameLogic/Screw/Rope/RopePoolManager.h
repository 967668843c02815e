#pragma once

#include "GameBase/SceneSingleton.h"
#include "GameLogic/Screw/Rope/RopeCommon.h"

#include <deque>
#include <map>

namespace GameLogic {

/// Keeps the screw animations and particle effects of the puzzle for the whole run, so that a tap never waits for one
/// to be built. An object that is destroyed while it is out, with its parent say, is simply not seen again.
class RopePoolManager : public SceneSingleton<RopePoolManager> {
public:
    using ScrewEffectType = RopeCommon::ScrewEffectType;

    /// The node layer of the effects.
    static constexpr int EffectLayer = 23;

    /// Off, ropes fly unseen.
    bool HaveRopeAnim() const { return _haveRopeAnim; }
    void SetHaveRopeAnim(bool on) { _haveRopeAnim = on; }

    /// Builds the screw animations that fast tapping needs. Later calls do nothing.
    void Preload();

    /// A skeleton that looks like a screw of the colour in a level of that scale. `parent` lies on a canvas; the caller
    /// places and plays it.
    Ref<Node> GetScrewAnim(ColorIndex type, Ref<Node> parent, float scale);
    void PutScrewAnim(Ref<Node> obj);

    /// Shows an effect at the world position `pos` for `activeTime` seconds. `layer` is its sorting order, relative
    /// to the canvas above `parent` if there is one. Nothing happens without a parent.
    void PlayEffectByType(ScrewEffectType type, Ref<Node> parent, Vec2 pos, float activeTime, int layer);
    /// Ends every effect that is showing.
    void RecycleAllEffect();

private:
    using Queue = std::deque<Ref<Node>>;

    Ref<Node> Take(Queue& idle, std::string_view templateName);
    void Put(Queue& idle, Ref<Node> obj);

    bool _haveRopeAnim = true;
    bool _isPreload = false;
    Queue _screwAnimPool;
    std::map<ScrewEffectType, Queue> _effectPool;
    std::vector<std::pair<ScrewEffectType, Ref<Node>>> _shownEffects;
    Lifetime _effectTimers{this};
};

} // namespace GameLogic
