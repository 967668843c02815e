#pragma once

#include "Platform/Animation/Animator.h"
#include "Platform/Animation/Keyframes.h"
#include "Platform/Scene/Fields.h"

// What the readers of clips and of skeletons share; only this folder includes it.

namespace Platform {

/// Adds the tracks of a `<Key>` element to a clip, raising its length to the last key.
void ReadClipKey(const DataNode& key, Ease ease, AnimationClip& clip);

/// What a track's property of the node is before anything keys it.
Curve::Value KeyedRest(const AnimationClip::Track& track, Node& node);

/// Sets the node to the track's value at `time`; `rest` is what `KeyedRest` gave.
void SampleKeyedTrack(const AnimationClip::Track& track, Node& node, const Curve::Value& rest, float time);

/// Throws unless `Animations/<name>.xml` exists and has this root element.
DataNode LoadAnimationFile(std::string_view name, std::string_view rootTag);

/// Hands out an element's attributes one by one. All its errors carry file and line.
class ElementReader {
public:
    explicit ElementReader(const DataNode& element) : _element(element) {}

    template <class T>
    T Get(std::string_view name, T fallback = {}) {
        Parse(name, [&](std::string_view text) { fallback = ReadField<T>(text); });
        return fallback;
    }

    /// Calls `parse` with the attribute's text if it is there.
    void Parse(std::string_view name, const std::function<void(std::string_view)>& parse);

    /// Throws for an attribute that nobody asked for.
    void Finish() const;

    Error Failure(std::string_view message) const { return _element.place.Failure(message); }

private:
    const DataNode& _element;
    std::vector<std::string_view> _asked;
};

/// Reads a `<Key>` for one of its targets, with that target's delay.
class KeyReader : public ElementReader {
public:
    /// `endTime` is raised to the last key read.
    KeyReader(const DataNode& element, size_t targetIndex, Ease ease, float& endTime);

    Curve GetCurve(std::string_view name, CurveKind kind);
    NameKeys GetNames(std::string_view name);

private:
    Ease _ease;
    float _delay;
    float& _endTime;
};

} // namespace Platform
