#pragma once

#include "Platform/Animation/Animator.h"
#include "Platform/Scene/Component.h"

#include <set>

// Sequences: timed tracks of clips and markers played by a director on a template's node; see docs/SEQUENCES.md.

/// Makes a clip type known to sequence files under its class name.
#define REGISTER_SEQUENCE_CLIP(Type)                                                                                   \
    static const bool Type##IsRegistered = ::Platform::SequenceTypes::RegisterClip(                                    \
        #Type, []() -> std::unique_ptr<::Platform::SequenceClip> { return std::make_unique<Type>(); })

/// Makes a marker type known to sequence files under its class name.
#define REGISTER_SEQUENCE_MARKER(Type)                                                                                 \
    static const bool Type##IsRegistered = ::Platform::SequenceTypes::RegisterMarker(                                  \
        #Type, []() -> std::unique_ptr<::Platform::SequenceMarker> { return std::make_unique<Type>(); })

/// Names a track type and the clip or marker types that it takes, written "ClipA ClipB".
#define REGISTER_SEQUENCE_TRACK(Name, accepted)                                                                        \
    static const bool Name##IsRegistered = ::Platform::SequenceTypes::RegisterTrack(#Name, accepted)

namespace Platform {

class AudioSource;
class SequenceDirector;

/// What a clip's behaviour is told: the sequence's time within the clip and the clip's length, in seconds.
struct ClipPlayback {
    SequenceDirector& director;
    double localTime = 0;
    double length = 0;
};

/// The live side of one clip in one director.
class SequenceBehaviour {
public:
    virtual ~SequenceBehaviour() = default;

    /// Each time the director starts playing from a stop.
    virtual void OnGraphStart(const ClipPlayback& playback) {}
    /// The sequence's time has entered the clip.
    virtual void OnClipPlay(const ClipPlayback& playback) {}
    /// The sequence's time has left the clip, or the director stopped within it.
    virtual void OnClipStop(const ClipPlayback& playback) {}
};

/// A clip of a custom track as written in the file. Each director reads its own copy, so that `Ref` fields name
/// nodes and components of the director's own template.
class SequenceClip {
public:
    virtual ~SequenceClip() = default;

    virtual void Describe(Fields& fields) {}
    /// Seconds, when the file gives no length.
    virtual double DefaultLength() const { return 1; }
    virtual std::unique_ptr<SequenceBehaviour> CreateBehaviour(SequenceDirector& director) = 0;
};

/// A moment on a marker track, delivered to the track's receivers once per play when the time passes it.
class SequenceMarker {
public:
    virtual ~SequenceMarker() = default;

    virtual void Describe(Fields& fields) {}

    double Time() const { return _time; }
    void SetTime(double seconds) { _time = seconds; }

private:
    double _time = 0;
};

/// A component that takes the markers of a track bound to its node.
class ISequenceReceiver {
public:
    virtual ~ISequenceReceiver() = default;
    virtual void OnNotify(SequenceDirector& director, const SequenceMarker& marker) = 0;
};

namespace SequenceTypes {

using ClipFactory = std::unique_ptr<SequenceClip> (*)();
using MarkerFactory = std::unique_ptr<SequenceMarker> (*)();

bool RegisterClip(std::string_view name, ClipFactory factory);
bool RegisterMarker(std::string_view name, MarkerFactory factory);
bool RegisterTrack(std::string_view name, std::string_view accepted);

} // namespace SequenceTypes

/// `Sequences/<name>.xml`, read once and shared by the directors that play it.
struct SequenceAsset {
    struct Span {
        double start = 0;
        double length = 0;
        double End() const { return start + length; }
    };
    struct ActivationTrack {
        std::string path;
        std::vector<Span> clips;
        SourcePlace place;
    };
    struct AudioClip {
        Span span;
        std::string clip;
    };
    struct AudioTrack {
        std::vector<AudioClip> clips;
    };
    struct CustomClip {
        std::string type;
        Span span;
        DataNode fields; ///< the element without its timing, read anew by each director
        SequenceTypes::ClipFactory make = nullptr;
    };
    struct CustomTrack {
        std::string type;
        std::vector<CustomClip> clips;
    };
    struct MarkerTrack {
        std::string type;
        std::string bind; ///< "@path" of the receiving node; the director's node when empty
        std::vector<std::shared_ptr<const SequenceMarker>> markers;
        SourcePlace place;
    };

    /// Throws, with file and line, when the file is missing or faulty.
    static std::shared_ptr<const SequenceAsset> Load(std::string_view name);

    std::string name;
    double duration = 0;
    AnimationClip keys; ///< the keyframe tracks, on the sequence's clock
    std::vector<ActivationTrack> activations;
    std::vector<AudioTrack> audio;
    std::vector<CustomTrack> tracks;
    std::vector<MarkerTrack> markers;
};

using SequencePtr = std::shared_ptr<const SequenceAsset>;

template <>
struct FieldCodec<SequencePtr> {
    static void Read(SequencePtr& value, std::string_view text, const FieldContext&);
};

/// Plays a sequence on its node and those below. Time passes only while it plays, is enabled and its root speed is
/// above 0; it stops by itself at the end of the sequence.
class SequenceDirector : public Component {
public:
    enum class State { Stopped, Playing, Paused };

    /// Starts from a stop at the present time (0 after a stop), or goes on after a pause. A sequence that cannot be
    /// bound to the nodes below is reported as a fault and stops at once.
    void Play();
    void Pause();
    /// Stops the clips that are playing and goes back to 0. The nodes stay as they are.
    void Stop();

    State GetState() const { return _state; }
    bool IsPlaying() const { return _state == State::Playing; }

    double Time() const { return _time; }
    /// A seek: the nodes and clips follow at once, the markers passed over are not delivered.
    void SetTime(double seconds);
    double Duration() const { return _sequence ? _sequence->duration : 0; }

    /// The speed of the whole sequence; 0 holds it where it is, still playing.
    float RootSpeed() const { return _speed; }
    void SetRootSpeed(float speed) { _speed = std::max(speed, 0.0f); }

    const SequencePtr& GetSequence() const { return _sequence; }
    void SetSequence(SequencePtr sequence);

    /// Binds the sequence to the nodes below, as playing would. Throws, naming the file and line of what leads
    /// nowhere.
    void Check();

    Signal<SequenceDirector&> played;
    Signal<SequenceDirector&> paused;
    Signal<SequenceDirector&> stopped;

    /// Fields: sequence, playOnStart (true by default).
    void Describe(Fields& fields) override;

protected:
    void OnAwake() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    struct KeyBinding {
        Ref<Node> node;
        Curve::Value rest{};
    };
    struct LiveClip {
        const SequenceAsset::Span* span = nullptr;
        std::unique_ptr<SequenceClip> asset;
        std::unique_ptr<SequenceBehaviour> behaviour;
        bool playing = false;
    };
    struct LiveAudio {
        Ref<AudioSource> source;
        const SequenceAsset::AudioClip* clip = nullptr;
        bool playing = false;
    };
    struct LiveMarkers {
        const SequenceAsset::MarkerTrack* track = nullptr;
        std::vector<Ref<ISequenceReceiver>> receivers;
    };

    void Update() override;
    void Bind();
    void Unbind();
    /// Brings everything to the present time; delivers the markers passed since the last time when `advancing`.
    void Evaluate(bool advancing, bool atEnd);
    void StopClips();
    ClipPlayback PlaybackOf(const SequenceAsset::Span& span);

    SequencePtr _sequence;
    bool _playOnStart = true;

    bool _bound = false;
    State _state = State::Stopped;
    double _time = 0;
    double _markerFrom = 0;
    bool _markerFromIncluded = true;
    float _speed = 1;
    int _evaluating = 0;
    bool _seekedWhileEvaluating = false;
    std::vector<KeyBinding> _keys;
    std::vector<Ref<Node>> _activations;
    std::vector<LiveClip> _clips;
    std::vector<LiveAudio> _audio;
    std::vector<LiveMarkers> _markers;
    std::set<const SequenceMarker*> _delivered;
};

} // namespace Platform
