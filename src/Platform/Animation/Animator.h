#pragma once

#include "Platform/Animation/Keyframes.h"
#include "Platform/Scene/Component.h"

namespace Platform {

struct KeyedProperty;

/// Keyframes for the nodes below an animator; one state of it.
struct AnimationClip {
    struct Track {
        std::string path;
        const KeyedProperty* property = nullptr; ///< null for the track of sprites
        Curve curve;
        NameKeys sprites;
        SourcePlace place;
    };

    std::string name;
    float length = 0;
    bool loop = false;
    bool reversed = false;
    std::string next;
    std::vector<Track> tracks;
};

/// The clips of `Animations/<name>.xml`; see docs/ANIMATION.md.
struct ClipSet {
    /// Read once. Throws, with file and line, when the file is missing or faulty.
    static std::shared_ptr<const ClipSet> Load(std::string_view name);

    std::string name;
    std::string defaultClip;
    std::vector<AnimationClip> clips;

    /// Null when there is none.
    const AnimationClip* Find(std::string_view clipName) const;
};

using ClipSetPtr = std::shared_ptr<const ClipSet>;

template <>
struct FieldCodec<ClipSetPtr> {
    static void Read(ClipSetPtr& value, std::string_view text, const FieldContext&);
};

/// Plays one clip at a time on its node and those below. Time passes only while it is enabled. Disabling it forgets
/// the state, and enabling it starts the default clip unless a state was played meanwhile.
class Animator : public Component {
public:
    const ClipSetPtr& Clips() const { return _clips; }
    void SetClips(ClipSetPtr clips);

    /// Starts a state, anew if it is the current one, and shows that moment of it at once: 0 is its start and 1 its
    /// end. Gives its length. Throws for an unknown state.
    float Play(std::string_view state, float normalizedTime = 0);
    /// The same for the default clip; 0 without one.
    float Play();
    /// Goes to the state of this name later in this frame, if there is one and `Play` has not started it since.
    void SetTrigger(std::string_view name);
    /// Leaves the nodes as they are.
    void Stop();
    /// Gives back all that clips have changed, and starts over as if just enabled.
    void Rebind();

    bool HasState(std::string_view state) const;
    /// The state played last, also after its end; empty when there is none.
    std::string_view CurrentState() const;
    /// Seconds at the present speed (at speed 1 while halted); 0 when there is no such state.
    float CurrentLength() const { return Length(CurrentState()); }
    float Length(std::string_view state) const;
    float DefaultLength() const;
    /// False once a clip that does not loop has ended.
    bool IsPlaying() const { return _playing; }

    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = std::max(speed, 0.0f); }

    /// Fields: clips, speed, playOnEnable, unscaled.
    void Describe(Fields& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// One property of one node, with its value from before any clip.
    struct Binding {
        Ref<Node> node;
        const KeyedProperty* property = nullptr;
        Curve::Value rest{};
    };

    void LateUpdate() override;
    Binding Bind(const AnimationClip::Track& track);
    void Enter(const AnimationClip& clip, float time);
    void Sample();

    ClipSetPtr _clips;
    float _speed = 1;
    bool _playOnEnable = true;
    bool _unscaled = false;

    const AnimationClip* _current = nullptr;
    const AnimationClip* _triggered = nullptr;
    float _time = 0;
    bool _playing = false;
    std::vector<Binding> _bindings;
    std::vector<Binding> _trackBindings; // Those of the current clip, by track.
};

} // namespace Platform
