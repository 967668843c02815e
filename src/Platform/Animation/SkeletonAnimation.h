#pragma once

#include "Platform/Animation/EffectRenderer.h"
#include "Platform/Animation/Skeleton.h"

namespace Platform {

/// Shows and plays a skeleton (docs/ANIMATION.md), in the world or under a canvas. It can be used before its node was
/// ever active; time passes for it only while it is enabled.
///
///     skeleton->State().SetAnimation(0, "open", false);
///     skeleton->State().Complete.Connect(this, [this](const TrackEntry&) { OnOpened(); });
class SkeletonAnimation : public EffectRenderer {
public:
    /// Null when none is set.
    const SkeletonDataPtr& Data() const { return _data; }
    /// Starts afresh with other data: no skin, nothing playing.
    void SetData(SkeletonDataPtr data);

    /// Throws without data. The reference holds until the next `Initialize` or `SetData`.
    Skeleton& GetSkeleton();
    AnimationState& State();

    // What `Initialize` starts with.
    const std::string& StartingAnimation() const { return _startingAnimation; }
    void SetStartingAnimation(std::string name) { _startingAnimation = std::move(name); }
    bool StartingLoop() const { return _startingLoop; }
    void SetStartingLoop(bool loop) { _startingLoop = loop; }
    void SetInitialSkin(std::string name) { _initialSkin = std::move(name); }

    /// Back to the setup pose, the initial skin and the starting animation; listeners stay. It runs by itself on first
    /// use. Throws for a name that the data lacks.
    void Initialize();

    /// Sets the animation on track 0 and gives the seconds that it takes; for a name that the data lacks, changes
    /// nothing and gives 0.
    float Play(std::string_view animation, bool loop = false) { return SetAnimation(0, animation, loop); }
    /// The same on any track; tracks are numbered freely (0 to 36 and 100 and above are as cheap as 0 to 3).
    float SetAnimation(int track, std::string_view animation, bool loop);
    /// Seconds that the animation takes at this time scale; 0 for one that the data lacks.
    float Duration(std::string_view animation) const;

    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale; }
    /// A frozen skeleton keeps its pose whatever happens to its tracks.
    void SetFrozen(bool frozen) { _frozen = frozen; }
    void SetColor(Color color) { _color = color; }
    Color GetColor() const { return _color; }

    /// Moves time on and poses the skeleton. Every frame does; `Advance(0)` poses it now.
    void Advance(float seconds);

    /// Fields: skeleton, skin, animation, loop, timeScale, color, idleLoops (every loop of it is an idle loop, whatever
    /// its name), and those of Renderer.
    void Describe(Fields& fields) override;

protected:
    void OnEnable() override;
    void Paint(SpritePainter& painter) override;

private:
    void LateUpdate() override;
    void InitializeOnce();

    SkeletonDataPtr _data;
    std::string _initialSkin;
    std::string _startingAnimation;
    bool _startingLoop = false;
    float _timeScale = 1;
    bool _frozen = false;
    bool _idleLoops = false;
    Color _color;

    std::optional<Skeleton> _skeleton;
    AnimationState _state;
};

/// Ties a node to a bone of the nearest skeleton at or above it. Field: bone, by default the node's name.
class BoneLink : public Component {
public:
    void Describe(Fields& fields) override;

protected:
    struct Link {
        Skeleton& skeleton;
        size_t bone;
        Affine2 skeletonToWorld;
    };

    /// Nothing while there is no skeleton; throws, once, when it lacks the bone.
    std::optional<Link> Resolve();

private:
    std::string _bone;
};

/// Holds the bone where this node is.
class BoneDriver : public BoneLink {
protected:
    void OnDisable() override;

private:
    void LateUpdate() override;
};

/// Moves and turns this node with the bone.
class BoneFollower : public BoneLink {
private:
    void LateUpdate() override;
};

} // namespace Platform
