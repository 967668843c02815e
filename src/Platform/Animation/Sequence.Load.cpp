/*
 * Turns a sequence's XML into a SequenceAsset and keeps the table of clip, marker and track types
 * that such XML may name. SequenceAsset::Load hands each child of the root to the reader for its
 * tag; the readers append finished tracks to one asset, from which Load then works out the
 * duration. Types must be registered through SequenceTypes before a sequence that names them is
 * loaded, since ReadTrack and ReadMarkers look them up while reading.
 */
#include "Platform/Animation/Sequence.h"

#include "Platform/Animation/AnimationFile.h"
#include "Platform/Resource/Assets.h"

#include <map>

namespace Platform {
namespace {

struct Registry {
    std::map<std::string, SequenceTypes::ClipFactory, std::less<>> clips;
    std::map<std::string, SequenceTypes::MarkerFactory, std::less<>> markers;
    std::map<std::string, std::vector<std::string>, std::less<>> tracks;
};

// The table is built on the first call. The REGISTER_ macros reach it from static initialisers in
// other source files, whose order is not fixed, so a plain global might be used before it was
// constructed.
Registry& Types() {
    static Registry registry;
    return registry;
}

/// Throws unless the track type is known and takes elements of `type`.
void RequireAccepted(const ElementReader& reader, std::string_view track, std::string_view type) {
    // A track without a type takes every registered clip or marker type.
    if (track.empty())
        return;
    const auto found = Types().tracks.find(track);
    if (found == Types().tracks.end())
        throw reader.Failure(fmt::format("there is no track type {}", track));
    if (std::ranges::find(found->second, type) == found->second.end())
        throw reader.Failure(
            fmt::format("a {} takes no {} (it takes: {})", track, type, fmt::join(found->second, ", ")));
}

// Activation and audio clips pass no default and must give a length; custom clips pass their
// type's default. With a start of 2 and a default of 1, the span runs from 2 to 3.
SequenceAsset::Span ReadSpan(ElementReader& reader, std::optional<double> defaultLength = {}) {
    SequenceAsset::Span span;
    // A start of 0 is valid and is also the field's initial value, so flags tell a given value
    // from an absent one.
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
    // Checked after the default is filled in, so a clip type's default of 0 or less is refused
    // too.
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
        // Looked up at load, so a misspelt sound fails here with its place in the file and not in
        // the middle of play.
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
        // A throwaway clip is made just to ask for its default length. The element is kept because
        // its other attributes belong to the clip type and are first read when a director binds.
        SequenceAsset::CustomClip clip{child.tag, ReadSpan(clipReader, factory->second()->DefaultLength()), child,
                                       factory->second};
        // The timing is already in the span; left in, it would reach Fields::Read in Bind as if it
        // were part of the type's own fields.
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
    // Only the form is checked here; the node itself can be found only from a director, in Bind.
    if (!track.bind.empty() && !track.bind.starts_with('@'))
        throw reader.Failure(fmt::format("bind is a reference such as @Path, not \"{}\"", track.bind));
    // Copied by value, since Take below removes the time from it and the element is const.
    for (DataNode child : element.children) {
        const ElementReader markerReader(child);
        const auto factory = Types().markers.find(child.tag);
        if (factory == Types().markers.end())
            throw markerReader.Failure(fmt::format("there is no marker type {}", child.tag));
        RequireAccepted(markerReader, track.type, child.tag);
        const std::optional<std::string> time = child.Take("time");
        if (!time)
            throw markerReader.Failure("a marker needs its time");
        // Unlike a clip, which each director makes anew, a marker is made once here and shared as
        // const, so its fields are read without any director's node as context.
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
    // The first entry stays: a second registration under the same name changes nothing and returns
    // false.
    return Types().clips.emplace(std::string(name), factory).second;
}

bool RegisterMarker(std::string_view name, MarkerFactory factory) {
    return Types().markers.emplace(std::string(name), factory).second;
}

// The text "ClipA ClipB" gives two accepted names. They are not checked against the other maps,
// because registrations run in no fixed order.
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

        // Finds the latest moment at which anything ends. A clip from 2 with length 3 and a marker
        // at 6 give 6.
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
        // A written length wins even when it is shorter: with length 4 and content up to 6,
        // playing stops at 4.
        sequence->duration = length.value_or(end);
        return sequence;
    });
}

void FieldCodec<SequencePtr>::Read(SequencePtr& value, std::string_view text, const FieldContext&) {
    value = text.empty() ? nullptr : SequenceAsset::Load(text);
}

} // namespace Platform
