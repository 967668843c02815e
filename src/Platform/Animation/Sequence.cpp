#include "Platform/Animation/Sequence.h"

#include "Platform/Animation/AnimationFile.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/Pace.h"
#include "Platform/Core/Time.h"
#include "Platform/Resource/Assets.h"

#include <map>

namespace Platform {
namespace {

struct Registry {
    std::map<std::string, SequenceTypes::ClipFactory, std::less<>> clips;
    std::map<std::string, SequenceTypes::MarkerFactory, std::less<>> markers;
    std::map<std::string, std::vector<std::string>, std::less<>> tracks;
};

Registry& Types() {
    static Registry registry;
    return registry;
}

/// Throws unless the track type is known and takes elements of `type`.
void RequireAccepted(const ElementReader& reader, std::string_view track, std::string_view type) {
    if (track.empty())
        return;
    const auto found = Types().tracks.find(track);
    if (found == Types().tracks.end())
        throw reader.Failure(fmt::format("there is no track type {}", track));
    if (std::ranges::find(found->second, type) == found->second.end())
        throw reader.Failure(
            fmt::format("a {} takes no {} (it takes: {})", track, type, fmt::join(found->second, ", ")));
}

SequenceAsset::Span ReadSpan(ElementReader& reader, std::optional<double> defaultLength = {}) {
    SequenceAsset::Span span;
    bool hasStart = false;
    bool hasLength = false;
    reader.Parse("start", [&](std::string_view text) {
        span.start = ReadField<double>(text);
        hasStart = true;
    });
    reader.Parse("length", [&](std::string_view text) {
        span.length = ReadField<double>(text);
        hasLength = true;
    });
    if (!hasStart)
        throw reader.Failure("a clip needs its start");
    if (!hasLength && !defaultLength)
        throw reader.Failure("a clip needs its length");
    if (!hasLength)
        span.length = *defaultLength;
    if (span.start < 0 || span.length <= 0)
        throw reader.Failure("a clip starts at 0 or later and lasts longer than 0");
    return span;
}

void ReadActivation(const DataNode& element, SequenceAsset& sequence) {
    ElementReader reader(element);
    SequenceAsset::ActivationTrack track{std::string(element.Require("at")), {}, element.place};
    reader.Get<std::string>("at");
    reader.Finish();
    for (const DataNode& child : element.children) {
        ElementReader clip(child);
        if (child.tag != "Clip")
            throw clip.Failure(fmt::format("expected Clip, not {}", child.tag));
        track.clips.push_back(ReadSpan(clip));
        clip.Finish();
    }
    sequence.activations.push_back(std::move(track));
}

void ReadAudio(const DataNode& element, SequenceAsset& sequence) {
    ElementReader(element).Finish();
    SequenceAsset::AudioTrack track;
    for (const DataNode& child : element.children) {
        ElementReader reader(child);
        if (child.tag != "Clip")
            throw reader.Failure(fmt::format("expected Clip, not {}", child.tag));
        SequenceAsset::AudioClip clip{ReadSpan(reader), reader.Get<std::string>("clip")};
        reader.Finish();
        if (!Assets::Exists(fmt::format("Audio/{}", clip.clip), ".ogg"))
            throw reader.Failure(fmt::format("there is no sound Audio/{}.ogg", clip.clip));
        track.clips.push_back(std::move(clip));
    }
    sequence.audio.push_back(std::move(track));
}

void ReadTrack(const DataNode& element, SequenceAsset& sequence) {
    ElementReader reader(element);
    SequenceAsset::CustomTrack track{reader.Get<std::string>("type"), {}};
    reader.Finish();
    for (const DataNode& child : element.children) {
        ElementReader clipReader(child);
        const auto factory = Types().clips.find(child.tag);
        if (factory == Types().clips.end())
            throw clipReader.Failure(fmt::format("there is no clip type {}", child.tag));
        RequireAccepted(clipReader, track.type, child.tag);
        SequenceAsset::CustomClip clip{child.tag, ReadSpan(clipReader, factory->second()->DefaultLength()), child};
        clip.fields.Take("start");
        clip.fields.Take("length");
        track.clips.push_back(std::move(clip));
    }
    sequence.tracks.push_back(std::move(track));
}

void ReadMarkers(const DataNode& element, SequenceAsset& sequence) {
    ElementReader reader(element);
    SequenceAsset::MarkerTrack track{
        reader.Get<std::string>("type"), reader.Get<std::string>("bind"), {}, element.place};
    reader.Finish();
    if (!track.bind.empty() && !track.bind.starts_with('@'))
        throw reader.Failure(fmt::format("bind is a reference such as @Path, not \"{}\"", track.bind));
    for (DataNode child : element.children) {
        const ElementReader markerReader(child);
        const auto factory = Types().markers.find(child.tag);
        if (factory == Types().markers.end())
            throw markerReader.Failure(fmt::format("there is no marker type {}", child.tag));
        RequireAccepted(markerReader, track.type, child.tag);
        const std::optional<std::string> time = child.Take("time");
        if (!time)
            throw markerReader.Failure("a marker needs its time");
        std::shared_ptr<SequenceMarker> marker = factory->second();
        Fields::Of(*marker).Read(child);
        try {
            marker->SetTime(ReadField<double>(*time));
        } catch (const std::exception& error) {
            throw markerReader.Failure(fmt::format("{}.time: {}", child.tag, error.what()));
        }
        if (marker->Time() < 0)
            throw markerReader.Failure("a marker's time is 0 or later");
        track.markers.push_back(std::move(marker));
    }
    sequence.markers.push_back(std::move(track));
}

} // namespace

namespace SequenceTypes {

bool RegisterClip(std::string_view name, ClipFactory factory) {
    return Types().clips.emplace(std::string(name), factory).second;
}

bool RegisterMarker(std::string_view name, MarkerFactory factory) {
    return Types().markers.emplace(std::string(name), factory).second;
}

bool RegisterTrack(std::string_view name, std::string_view accepted) {
    std::vector<std::string> types;
    for (const std::string_view type : SplitWords(accepted))
        types.emplace_back(type);
    return Types().tracks.emplace(std::string(name), std::move(types)).second;
}

} // namespace SequenceTypes

SequencePtr SequenceAsset::Load(std::string_view name) {
    return Assets::Cached<SequenceAsset>(name, [name] {
        const DataNode root = DataNode::Load(fmt::format("Sequences/{}", name));
        if (root.tag != "Sequence")
            throw root.place.Failure(fmt::format("expected Sequence, not {}", root.tag));
        auto sequence = std::make_shared<SequenceAsset>();
        sequence->name = name;
        ElementReader reader(root);
        const std::optional<double> length = reader.Get<std::optional<double>>("length");
        reader.Finish();
        for (const DataNode& element : root.children) {
            if (element.tag == "Key")
                ReadClipKey(element, Ease::Linear, sequence->keys);
            else if (element.tag == "ActivationTrack")
                ReadActivation(element, *sequence);
            else if (element.tag == "AudioTrack")
                ReadAudio(element, *sequence);
            else if (element.tag == "Track")
                ReadTrack(element, *sequence);
            else if (element.tag == "MarkerTrack")
                ReadMarkers(element, *sequence);
            else
                throw element.place.Failure(fmt::format(
                    "expected Key, ActivationTrack, AudioTrack, Track or MarkerTrack, not {}", element.tag));
        }

        double end = sequence->keys.length;
        for (const ActivationTrack& track : sequence->activations) {
            for (const Span& span : track.clips)
                end = std::max(end, span.End());
        }
        for (const AudioTrack& track : sequence->audio) {
            for (const AudioClip& clip : track.clips)
                end = std::max(end, clip.span.End());
        }
        for (const CustomTrack& track : sequence->tracks) {
            for (const CustomClip& clip : track.clips)
                end = std::max(end, clip.span.End());
        }
        for (const MarkerTrack& track : sequence->markers) {
            for (const auto& marker : track.markers)
                end = std::max(end, marker->Time());
        }
        if (length && *length < 0)
            throw root.place.Failure("a sequence's length is 0 or more");
        sequence->duration = length.value_or(end);
        return sequence;
    });
}

void FieldCodec<SequencePtr>::Read(SequencePtr& value, std::string_view text, const FieldContext&) {
    value = text.empty() ? nullptr : SequenceAsset::Load(text);
}

// SequenceDirector

namespace {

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
            std::unique_ptr<SequenceClip> asset = Types().clips.find(clip.type)->second();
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
        _markerFrom = _time;
        _markerFromIncluded = true;
        _speed = 1;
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
    StopClips();
    _time = 0;
    _speed = 1;
    stopped(*this);
}

void SequenceDirector::StopClips() {
    for (LiveClip& clip : _clips) {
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
    _markerFromIncluded = false;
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
    if (_state == State::Playing && _speed > 0 && _time >= Duration())
        Stop();
}

void SequenceDirector::Evaluate(bool advancing, bool atEnd) {
    ++_evaluating;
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
