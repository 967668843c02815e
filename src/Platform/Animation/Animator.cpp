/*
 * Reads clip files into sets of tracks and plays them on nodes found from the animator's own.
 * Loading turns each key into tracks of one property or of sprite names; entering a clip binds its
 * tracks to nodes and remembers the values from before; late updates advance the time and write
 * the tracks' values. The current and triggered clips are plain pointers into the loaded set, so
 * they must be cleared before the set is let go. Setting a value can run game code that plays or
 * stops, so the state is checked again afterwards.
 */
#include "Platform/Animation/Animator.h"

#include "Platform/Animation/AnimationFile.h"
#include "Platform/Core/Pace.h"
#include "Platform/Core/Time.h"
#include "Platform/Render/Renderer.h"
#include "Platform/Resource/Assets.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/Image.h"

#include <ranges>

namespace Platform {

using Value = Curve::Value;

/// Something about a node that a clip can have a curve for.
struct KeyedProperty {
    std::string_view name;
    CurveKind kind;
    Value (*get)(Node&);
    void (*set)(Node&, Value);
    bool relative = false; ///< the curve is added to the value from before any clip
};

namespace {

Value Pack(Vec2 pair) {
    return {pair.x, pair.y};
}

Vec2 Unpack(Value value) {
    return {value[0], value[1]};
}

Value GetPosition(Node& node) {
    return Pack(node.AnchoredPosition());
}

void SetPosition(Node& node, Value value) {
    node.SetAnchoredPosition(Unpack(value));
}

/// Calls `use` with whatever on the node has a colour.
auto WithColored(Node& node, auto use) {
    if (const Ref<Graphic> graphic = node.GetComponent<Graphic>())
        return use(*graphic);
    return use(*node.GetComponent<SpriteRenderer>());
}

Value GetColor(Node& node) {
    const Color color = WithColored(node, [](const auto& colored) { return colored.Color(); });
    return {color.r, color.g, color.b, color.a};
}

void SetColor(Node& node, Value value) {
    WithColored(node, [&](auto& colored) { colored.SetColor({value[0], value[1], value[2], value[3]}); });
}

/// Empty when the node's own colour is what fades.
Ref<CanvasGroup> FadingGroup(Node& node) {
    // A node with neither component gets a group, even when its alpha is only being read, so there
    // is something to fade. On a coloured node an existing group wins over the colour.
    const bool colored = node.GetComponent<Graphic>() || node.GetComponent<SpriteRenderer>();
    return colored ? node.GetComponent<CanvasGroup>() : node.GetOrAddComponent<CanvasGroup>();
}

Value GetAlpha(Node& node) {
    const Ref<CanvasGroup> group = FadingGroup(node);
    return {group ? group->Alpha() : GetColor(node)[3]};
}

void SetAlpha(Node& node, Value value) {
    if (const Ref<CanvasGroup> group = FadingGroup(node))
        group->SetAlpha(value[0]);
    else
        WithColored(node, [&](auto& colored) { colored.SetAlpha(value[0]); });
}

void SetSprite(Node& node, SpritePtr sprite) {
    if (const Ref<Image> image = node.GetComponent<Image>())
        image->SetSprite(std::move(sprite));
    else
        node.GetComponent<SpriteRenderer>()->SetSprite(std::move(sprite));
}

// The tracks of one key and target are made in this order, whatever the order of attributes in the
// file, and later ones write last: with both `pos` and `x`, `x` decides the horizontal place.
// `active` comes last, so these other properties are set by the time the node is shown.
constexpr KeyedProperty Properties[] = {
    {"move", CurveKind::Pair, GetPosition, SetPosition, true},
    {"pos", CurveKind::Pair, GetPosition, SetPosition},
    {"x", CurveKind::Number, GetPosition,
     [](Node& node, Value x) {
         node.SetAnchoredPosition({x[0], node.AnchoredPosition().y});
     }},
    {"y", CurveKind::Number, [](Node& node) { return Value{node.AnchoredPosition().y}; },
     [](Node& node, Value y) {
         node.SetAnchoredPosition({node.AnchoredPosition().x, y[0]});
     }},
    {"size", CurveKind::Pair, [](Node& node) { return Pack(node.SizeDelta()); },
     [](Node& node, Value size) { node.SetSizeDelta(Unpack(size)); }},
    {"rot", CurveKind::Number, [](Node& node) { return Value{node.LocalRotation()}; },
     [](Node& node, Value degrees) { node.SetLocalRotation(degrees[0]); }},
    {"scale", CurveKind::Pair, [](Node& node) { return Pack(node.LocalScale()); },
     [](Node& node, Value scale) { node.SetLocalScale(Unpack(scale)); }},
    {"color", CurveKind::Color, GetColor, SetColor},
    {"alpha", CurveKind::Number, GetAlpha, SetAlpha},
    {"fill", CurveKind::Number, [](Node& node) { return Value{node.GetComponent<Image>()->FillAmount()}; },
     [](Node& node, Value amount) { node.GetComponent<Image>()->SetFillAmount(amount[0]); }},
    {"active", CurveKind::Switch, [](Node& node) { return Value{node.ActiveSelf() ? 1.0f : 0.0f}; },
     [](Node& node, Value on) { node.SetActive(on[0] != 0); }},
};

} // namespace

void ReadClipKey(const DataNode& key, Ease ease, AnimationClip& clip) {
    const std::vector<std::string_view> paths = SplitWords(key.Get("at").empty() ? "." : key.Get("at"));
    for (size_t i = 0; i < paths.size(); ++i) {
        KeyReader reader(key, i, ease, clip.length);
        for (const KeyedProperty& property : Properties) {
            if (Curve curve = reader.GetCurve(property.name, property.kind); !curve.IsEmpty())
                clip.tracks.push_back({std::string(paths[i]), &property, std::move(curve), {}, key.place});
        }
        NameKeys sprites = reader.GetNames("sprite");
        for (const NameKeys::Key& sprite : sprites.Keys()) {
            if (!Sprites::Find(sprite.name))
                throw reader.Failure(fmt::format("there is no sprite {}", sprite.name));
        }
        if (!sprites.IsEmpty())
            clip.tracks.push_back({std::string(paths[i]), nullptr, {}, std::move(sprites), key.place});
        reader.Finish();
    }
}

Curve::Value KeyedRest(const AnimationClip::Track& track, Node& node) {
    return track.property ? track.property->get(node) : Curve::Value();
}

void SampleKeyedTrack(const AnimationClip::Track& track, Node& node, const Curve::Value& rest, float time) {
    if (track.property) {
        const Value value = track.curve.At(time);
        // `move` adds to the rest value: a rest of (100, 50) and a curve value of (0, 20) give
        // (100, 70).
        track.property->set(node, track.property->relative ? Pack(Unpack(rest) + Unpack(value)) : value);
    } else if (const std::string* sprite = track.sprites.At(time)) {
        SetSprite(node, Sprites::Get(*sprite));
    }
}

namespace {

AnimationClip ReadClip(const DataNode& element, const ClipSet& earlier) {
    ElementReader reader(element);
    if (element.tag != "Clip" || earlier.Find(element.Require("name")))
        throw reader.Failure("expected a Clip with a name of its own");

    AnimationClip clip;
    // Copies the whole earlier clip, so it must run before the other attributes are read. Name,
    // loop and next are overwritten below even when absent, so a reversed clip inherits the tracks
    // and the length but not those.
    reader.Parse("reverse", [&](std::string_view name) {
        if (!earlier.Find(name) || !element.children.empty())
            throw Error("must name an earlier clip, and takes no keys");
        clip = *earlier.Find(name);
        clip.reversed = !clip.reversed;
    });
    clip.name = reader.Get<std::string>("name");
    clip.loop = reader.Get<bool>("loop");
    clip.next = reader.Get<std::string>("next");
    const Ease ease = reader.Get("ease", Ease::Linear);
    for (const DataNode& key : element.children)
        ReadClipKey(key, ease, clip);
    // Without the attribute, the length is the last key's end or the copied clip's. A shorter one
    // cuts off the keys beyond it, since `Sample` does not go past the length.
    clip.length = reader.Get("length", clip.length);
    reader.Finish();
    return clip;
}

} // namespace

REGISTER_COMPONENT(Animator);

ClipSetPtr ClipSet::Load(std::string_view name) {
    return Assets::Cached<ClipSet>(name, [name] {
        const DataNode root = LoadAnimationFile(name, "Clips");
        ElementReader reader(root);
        auto set = std::make_shared<ClipSet>(std::string(name), reader.Get<std::string>("default"));
        reader.Finish();
        // Each clip sees only those above it, which is what limits `reverse` to earlier clips.
        for (const DataNode& element : root.children)
            set->clips.push_back(ReadClip(element, *set));

        // Used after all clips are read, so `default` and `next` may name clips further down.
        // `LateUpdate` relies on this check when it dereferences the result of `Find`.
        const auto require = [&](std::string_view clip, const DataNode& element) {
            if (!clip.empty() && !set->Find(clip))
                throw element.place.Failure(fmt::format("there is no clip {}", clip));
        };
        require(set->defaultClip, root);
        for (const DataNode& element : root.children)
            require(element.Get("next"), element);
        return set;
    });
}

const AnimationClip* ClipSet::Find(std::string_view clipName) const {
    const auto found = std::ranges::find(clips, clipName, &AnimationClip::name);
    return found == clips.end() ? nullptr : &*found;
}

void FieldCodec<ClipSetPtr>::Read(ClipSetPtr& value, std::string_view text, const FieldContext&) {
    value = text.empty() ? nullptr : ClipSet::Load(text);
}

void Animator::Describe(Fields& fields) {
    fields("clips", _clips)("speed", _speed)("playOnEnable", _playOnEnable)("unscaled", _unscaled);
}

void Animator::SetClips(ClipSetPtr clips) {
    Stop();
    _clips = std::move(clips);
    if (IsActiveAndEnabled())
        OnEnable();
}

float Animator::Play(std::string_view state, float normalizedTime) {
    if (!HasState(state))
        throw Error("{} has no state \"{}\"", DebugName(), state);
    const AnimationClip& clip = *_clips->Find(state);
    // A waiting trigger for this same clip would restart it from 0 in the next `LateUpdate`. One
    // for another clip stays waiting.
    if (_triggered == &clip)
        _triggered = nullptr;
    Enter(clip, clip.length * Clamp01(normalizedTime));
    return Length(clip.name);
}

float Animator::Play() {
    return _clips && !_clips->defaultClip.empty() ? Play(_clips->defaultClip) : 0;
}

// Only notes the clip; `LateUpdate` enters it. An unknown name is ignored, where `Play` throws,
// and a second trigger before then replaces the first.
void Animator::SetTrigger(std::string_view name) {
    if (HasState(name))
        _triggered = _clips->Find(name);
}

// The nodes keep the values last written, and the bindings with their rest values remain for
// `Rebind`.
void Animator::Stop() {
    _current = _triggered = nullptr;
    _playing = false;
}

// Puts properties back to their values from before any clip, then starts over if enabled. The
// bindings are moved out first, since a setter may run game code that plays a clip and adds new
// ones.
void Animator::Rebind() {
    Stop();
    // The newest first, since two properties ("x" and "pos") may be views of one value.
    const std::vector<Binding> bindings = std::exchange(_bindings, {});
    for (const Binding& binding : bindings | std::views::reverse) {
        if (binding.node && binding.property)
            binding.property->set(*binding.node, binding.rest);
    }
    if (IsActiveAndEnabled())
        OnEnable();
}

bool Animator::HasState(std::string_view state) const {
    return _clips && _clips->Find(state);
}

std::string_view Animator::CurrentState() const {
    return _current ? _current->name : std::string_view();
}

float Animator::Length(std::string_view state) const {
    // A 1.5 second clip at speed 2 lasts 0.75. A speed of zero or less counts as 1, which avoids
    // dividing by it.
    return HasState(state) ? _clips->Find(state)->length / (_speed > 0 ? _speed : 1) : 0;
}

float Animator::DefaultLength() const {
    return _clips ? Length(_clips->defaultClip) : 0;
}

void Animator::OnEnable() {
    // A clip already entered is left alone. `OnDisable` clears it, so re-enabling starts the
    // default clip from its beginning.
    if (_playOnEnable && !_current)
        Play();
}

void Animator::OnDisable() {
    Stop();
}

Animator::Binding Animator::Bind(const AnimationClip::Track& track) {
    const Ref<Node> node = GetNode().Find(track.path);
    if (!node)
        throw track.place.Failure(fmt::format("{} leads nowhere from {}", track.path, GetNode().Path()));
    const auto isKnown = [&](const Binding& binding) {
        return binding.node == node && binding.property == track.property;
    };
    // Reusing the first binding keeps the rest value from before any clip. Reading it afresh could
    // take a half-animated value as the rest, and `move` would drift further with each play.
    if (const auto known = std::ranges::find_if(_bindings, isKnown); known != _bindings.end())
        return *known;
    return _bindings.emplace_back(node, track.property, KeyedRest(track, *node));
}

void Animator::Enter(const AnimationClip& clip, float time) {
    // Binding can throw, so the animator is not playing meanwhile, and the new bindings replace
    // the old ones only when complete. Their order matches `clip.tracks`, which `Sample` indexes
    // in step.
    _playing = false;
    std::vector<Binding> bindings;
    for (const AnimationClip::Track& track : clip.tracks)
        bindings.push_back(Bind(track));
    _trackBindings = std::move(bindings);
    _current = &clip;
    _time = time;
    _playing = true;
    Sample();
}

void Animator::LateUpdate() {
    if (_triggered)
        return Enter(*std::exchange(_triggered, nullptr), 0);
    if (!_playing || _speed == 0)
        return;

    const AnimationClip& clip = *_current;
    if (!clip.loop || !Pace::IsIdleLoopName(clip.name))
        Pace::KeepFullRate();
    _time += (_unscaled ? Time::RealDelta() : Time::Delta()) * _speed;
    // A loop of length 2 at time 2.3 wraps to 0.3 and so does not count as ended. A zero length is
    // left out because `fmod` by zero gives NaN.
    if (clip.loop && clip.length > 0)
        _time = std::fmod(_time, clip.length);
    const float beyondEnd = _time - clip.length;
    // Set before `Sample`, since game code run there may play a clip and turn it on again.
    _playing = beyondEnd < 0;
    Sample();
    // Follows on only if sampling neither stopped, restarted nor replaced this clip. One of length
    // 2 at time 2.1 hands 0.1 on, so the next one loses no time.
    if (!_playing && _current == &clip && !clip.next.empty())
        Enter(*_clips->Find(clip.next), beyondEnd);
}

void Animator::Sample() {
    const AnimationClip* const clip = _current;
    // Overshoot is cut to the length, so a finished clip rests on its exact last pose. Reversed,
    // length 2 and time 0.5 read the curves at 1.5.
    const float played = std::min(_time, clip->length);
    const float time = clip->reversed ? clip->length - played : played;
    // Showing or hiding a node runs game code, which may play another state.
    for (size_t i = 0; _current == clip && i < clip->tracks.size(); ++i) {
        const AnimationClip::Track& track = clip->tracks[i];
        // A copy, because setting the value may enter another clip and replace `_trackBindings`
        // during the call.
        const Binding binding = _trackBindings[i];
        if (binding.node)
            SampleKeyedTrack(track, *binding.node, binding.rest, time);
    }
}

} // namespace Platform
