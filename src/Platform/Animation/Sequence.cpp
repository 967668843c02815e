/*
 * Plays a SequenceAsset on a node tree. Bind resolves the asset's paths into live nodes,
 * behaviours, receivers and audio sources; Update moves the clock and Evaluate brings these to the
 * new time. Callbacks run by Evaluate may call Play, Pause, Stop or SetTime in turn, so it looks
 * at _state and _seekedWhileEvaluating again after them. The live entries point into the asset, so
 * Unbind has to run before _sequence is replaced.
 */
#include "Platform/Animation/Sequence.h"

#include "Platform/Animation/AnimationFile.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/Pace.h"
#include "Platform/Core/Time.h"

namespace Platform {

namespace {

// The end is left out, so of two clips 0 to 2 and 2 to 4 only the second holds at time 2. When the
// sequence itself ends, a clip that ends at that moment still counts, so a node it keeps active
// stays active.
bool Contains(const SequenceAsset::Span& span, double time, bool atEnd) {
    return time >= span.start && (time < span.End() || (atEnd && time <= span.End()));
}

bool Covers(const std::vector<SequenceAsset::Span>& spans, double time, bool atEnd) {
    return std::ranges::any_of(spans, [&](const SequenceAsset::Span& span) { return Contains(span, time, atEnd); });
}

} // namespace

REGISTER_COMPONENT(SequenceDirector);

void SequenceDirector::Describe(Fields& fields) {
    fields("sequence", _sequence)("playOnStart", _playOnStart);
}

void SequenceDirector::OnAwake() {
    if (_sequence)
        Bind();
}

void SequenceDirector::OnStart() {
    if (_playOnStart && _sequence)
        Play();
}

void SequenceDirector::OnDestroy() {
    _state = State::Stopped;
    Unbind();
}

// Stop comes first, while the old clips can still be told. The time is reset here as well, because
// Stop returns early when already stopped and SetTime may have moved the clock by then.
void SequenceDirector::SetSequence(SequencePtr sequence) {
    Stop();
    Unbind();
    _sequence = std::move(sequence);
    _time = 0;
    if (_sequence)
        Bind();
}

void SequenceDirector::Check() {
    Bind();
}

// Keys, activations, clips and markers are first collected in locals, so a path that leads nowhere
// throws before any member changes.
void SequenceDirector::Bind() {
    if (_bound || !_sequence)
        return;
    Node& root = GetNode();
    const FieldContext context{&root, &root};
    std::vector<KeyBinding> keys;
    for (const AnimationClip::Track& track : _sequence->keys.tracks) {
        const Ref<Node> node = root.Find(track.path);
        if (!node)
            throw track.place.Failure(fmt::format("{} leads nowhere from {}", track.path, root.Path()));
        keys.push_back({node, KeyedRest(track, *node)});
    }
    std::vector<Ref<Node>> activations;
    for (const SequenceAsset::ActivationTrack& track : _sequence->activations) {
        const Ref<Node> node = root.Find(track.path);
        if (!node)
            throw track.place.Failure(fmt::format("{} leads nowhere from {}", track.path, root.Path()));
        activations.push_back(node);
    }
    std::vector<LiveClip> clips;
    for (const SequenceAsset::CustomTrack& track : _sequence->tracks) {
        for (const SequenceAsset::CustomClip& clip : track.clips) {
            std::unique_ptr<SequenceClip> asset = clip.make();
            Fields::Of(*asset).Read(clip.fields, context);
            clips.push_back({&clip.span, std::move(asset), nullptr, false});
        }
    }
    std::vector<LiveMarkers> markers;
    for (const SequenceAsset::MarkerTrack& track : _sequence->markers) {
        Node* node = &root;
        if (!track.bind.empty()) {
            try {
                node = &context.Resolve(track.bind);
            } catch (const std::exception& error) {
                throw track.place.Failure(error.what());
            }
        }
        LiveMarkers live{&track, {}};
        for (const auto& component : node->ComponentList()) {
            if (const Ref<ISequenceReceiver> receiver = Ref<Component>(*component).As<ISequenceReceiver>())
                live.receivers.push_back(receiver);
        }
        if (live.receivers.empty())
            throw track.place.Failure(fmt::format("{} has nothing that takes markers", node->Path()));
        markers.push_back(std::move(live));
    }

    // Only a sound binding changes the tree.
    _keys = std::move(keys);
    _activations = std::move(activations);
    _clips = std::move(clips);
    for (LiveClip& clip : _clips)
        clip.behaviour = clip.asset->CreateBehaviour(*this);
    _markers = std::move(markers);
    _audio.clear();
    for (const SequenceAsset::AudioTrack& track : _sequence->audio) {
        const Ref<AudioSource> source = root.AddComponent<AudioSource>();
        for (const SequenceAsset::AudioClip& clip : track.clips)
            _audio.push_back({source, &clip, false});
    }
    _bound = true;
}

void SequenceDirector::Unbind() {
    for (const LiveAudio& audio : _audio) {
        if (audio.source)
            audio.source->Destroy();
    }
    _keys.clear();
    _activations.clear();
    _clips.clear();
    _audio.clear();
    _markers.clear();
    _bound = false;
}

// Clamped because callbacks also run at times outside the clip: for a clip from 2 with length 3,
// time 1 gives 0 and time 6 gives 3.
ClipPlayback SequenceDirector::PlaybackOf(const SequenceAsset::Span& span) {
    return {*this, std::clamp(_time - span.start, 0.0, span.length), span.length};
}

void SequenceDirector::Play() {
    if (_state == State::Playing || !_sequence)
        return;
    // A sequence that cannot be bound is reported and ends at once, so that whoever waits for its end goes on.
    if (!Guarded(GetNode(), [this] { Bind(); })) {
        stopped(*this);
        return;
    }
    if (_state == State::Stopped) {
        _delivered.clear();
        // The starting time itself counts as not yet passed, so when playing from 0 a marker at 0
        // is delivered by the first Update.
        _markerFrom = _time;
        _markerFromIncluded = true;
        _speed = 1;
        // Set before the callbacks, because Evaluate starts clips only while playing and the check
        // below must notice a callback that stops the director.
        _state = State::Playing;
        for (LiveClip& clip : _clips)
            clip.behaviour->OnGraphStart(PlaybackOf(*clip.span));
        if (_state != State::Playing)
            return;
        Evaluate(false, _time >= Duration());
    }
    _state = State::Playing;
    played(*this);
}

void SequenceDirector::Pause() {
    if (_state != State::Playing)
        return;
    _state = State::Paused;
    // Sounds are stopped and marked as not playing, so after Play the next Evaluate finds the time
    // still inside their span and starts them again. Custom clips keep their flag and are not told
    // of the pause.
    for (LiveAudio& audio : _audio) {
        if (std::exchange(audio.playing, false) && audio.source)
            audio.source->Stop();
    }
    paused(*this);
}

void SequenceDirector::Stop() {
    if (_state == State::Stopped)
        return;
    _state = State::Stopped;
    // Runs before the time goes back to 0, so that OnClipStop is told where in the clip it
    // stopped.
    StopClips();
    _time = 0;
    _speed = 1;
    stopped(*this);
}

void SequenceDirector::StopClips() {
    for (LiveClip& clip : _clips) {
        // The flag is cleared before the call, so a callback that leads back here does not stop
        // the same clip twice.
        if (std::exchange(clip.playing, false))
            clip.behaviour->OnClipStop(PlaybackOf(*clip.span));
    }
    for (LiveAudio& audio : _audio) {
        if (std::exchange(audio.playing, false) && audio.source)
            audio.source->Stop();
    }
}

void SequenceDirector::SetTime(double seconds) {
    _time = std::clamp(seconds, 0.0, Duration());
    _markerFrom = _time;
    // After a seek to 3, a marker at exactly 3 counts as passed over, while one at 3.1 is still to
    // come.
    _markerFromIncluded = false;
    // A nested Evaluate would work on half-updated clips, so within one only the flag is raised
    // and the running Evaluate makes another pass.
    if (_evaluating > 0)
        _seekedWhileEvaluating = true;
    else if (_state != State::Stopped)
        Evaluate(false, _time >= Duration());
}

void SequenceDirector::Update() {
    if (_state != State::Playing || _speed <= 0)
        return;
    Pace::KeepFullRate();
    _time = std::min(_time + static_cast<double>(Time::Delta()) * _speed, Duration());
    const bool atEnd = _time >= Duration();
    Evaluate(true, atEnd);
    // Asked anew, since callbacks in Evaluate may have sought back, paused or set the speed to 0
    // after atEnd was taken.
    if (_state == State::Playing && _speed > 0 && _time >= Duration())
        Stop();
}

void SequenceDirector::Evaluate(bool advancing, bool atEnd) {
    ++_evaluating;
    // A seek by a callback costs another pass; the limit keeps callbacks that seek every time from
    // looping for ever.
    for (int pass = 0; pass < 8; ++pass) {
        _seekedWhileEvaluating = false;
        const double time = _time;
        const auto at = static_cast<float>(time);
        for (size_t i = 0; i < _keys.size(); ++i) {
            if (_keys[i].node)
                SampleKeyedTrack(_sequence->keys.tracks[i], *_keys[i].node, _keys[i].rest, at);
        }
        for (size_t i = 0; i < _activations.size(); ++i) {
            if (_activations[i])
                _activations[i]->SetActive(Covers(_sequence->activations[i].clips, time, atEnd));
        }
        // Clips that end give way before those that begin.
        for (LiveClip& clip : _clips) {
            if (clip.playing && !Contains(*clip.span, time, atEnd)) {
                clip.playing = false;
                clip.behaviour->OnClipStop(PlaybackOf(*clip.span));
            }
        }
        for (LiveClip& clip : _clips) {
            if (_seekedWhileEvaluating || _state != State::Playing)
                break;
            if (!clip.playing && Contains(*clip.span, time, atEnd)) {
                clip.playing = true;
                clip.behaviour->OnClipPlay(PlaybackOf(*clip.span));
            }
        }
        // A seek while paused ends here: keys, activations and ended clips have followed, but new
        // clips and sounds wait for playing.
        if (_state != State::Playing)
            break;
        if (_seekedWhileEvaluating) {
            advancing = false;
            continue;
        }
        for (LiveAudio& audio : _audio) {
            const bool inside = Contains(audio.clip->span, time, atEnd);
            if (inside == audio.playing || !audio.source)
                continue;
            audio.playing = inside;
            if (inside) {
                audio.source->SetClip(audio.clip->clip);
                audio.source->Play();
            } else {
                audio.source->Stop();
            }
        }
        if (advancing) {
            for (const LiveMarkers& track : _markers) {
                for (const auto& marker : track.track->markers) {
                    // In a step from 1.0 to 1.5 a marker at 1.5 is delivered, and the next step
                    // begins after 1.5. When a seek goes back, _delivered keeps the marker from
                    // being sent again in the same play.
                    const double when = marker->Time();
                    const bool passed =
                        when <= time && (when > _markerFrom || (_markerFromIncluded && when == _markerFrom));
                    if (!passed || !_delivered.insert(marker.get()).second)
                        continue;
                    for (const Ref<ISequenceReceiver>& receiver : track.receivers) {
                        if (receiver)
                            Guarded(GetNode(), [&] { receiver->OnNotify(*this, *marker); });
                    }
                }
            }
            // SetTime has already put _markerFrom at the seek's target; writing the old time over
            // it could deliver markers that the seek passed over.
            if (!_seekedWhileEvaluating) {
                _markerFrom = time;
                _markerFromIncluded = false;
            }
        }
        if (!_seekedWhileEvaluating)
            break;
        advancing = false;
    }
    --_evaluating;
}

} // namespace Platform
