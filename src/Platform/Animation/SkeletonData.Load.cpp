/*
 * Builds a skeleton from its animation file in one pass from top to bottom. Names are looked up in
 * what has been read so far, so an element can refer only to bones and slots declared above it.
 * Bones and slots are each appended together with their setup pose, which lets one index serve
 * both lists. Pictures of bones and slots go to the default skin, `Skin` elements fill named ones,
 * and each `Animation` becomes a clip with its targets resolved to indices. The draw order is
 * worked out last, when the slots are all known.
 */
#include "Platform/Animation/SkeletonData.h"
#include "Platform/Animation/AnimationFile.h"
#include "Platform/Resource/Assets.h"

#include <numeric>

namespace Platform {
namespace {

class SkeletonReader {
public:
    explicit SkeletonReader(SkeletonData& data) : _data(data) {}

    void Read(const DataNode& root) {
        ElementReader reader(root);
        _data.defaultMix = reader.Get<float>("mix");
        reader.Finish();

        // Both must exist before the first child is read: top-level parts take bone 0 as their
        // parent, and pictures go to the front skin. The empty setup pose belongs to the root and
        // keeps the two bone lists equally long. A bone in the file that is called "root" fails as
        // a duplicate.
        _data.skins = {std::make_shared<Skin>("default")};
        _data.bones = {{.name = "root"}};
        _data.setup.bones.emplace_back();
        for (const DataNode& child : root.children) {
            if (child.tag == "Skin")
                ReadSkin(child);
            else if (child.tag == "Animation")
                ReadAnimation(child);
            else
                ReadPart(child, 0, "");
        }

        _data.drawOrder.resize(_data.slots.size());
        std::iota(_data.drawOrder.begin(), _data.drawOrder.end(), 0);
        // The sort must be stable so that equal orders keep the order of declaration: slots 0, 1
        // and 2 with orders 0, 5 and 0 are drawn as 0, 2, 1.
        std::ranges::stable_sort(_data.drawOrder, {}, [this](size_t slot) { return _data.slots[slot].order; });
    }

private:
    /// `suffix` numbers everything inside a copied bone.
    void ReadPart(const DataNode& element, int parent, const std::string& suffix) {
        if (element.tag == "Slot")
            return ReadSlot(element, parent, suffix);
        if (element.tag != "Bone")
            throw element.place.Failure(fmt::format("{} does not belong here", element.tag));
        // A count of 0 reads the bone once and leaves the suffix as it is; a count of 1 still adds
        // a number. Suffixes build up when copies are nested: under suffix "1", two copies of
        // "toe" become "toe11" and "toe12".
        const int copies = ElementReader(element).Get<int>("copies");
        if (copies == 0)
            ReadBone(element, parent, suffix);
        for (int copy = 1; copy <= copies; ++copy)
            ReadBone(element, parent, suffix + std::to_string(copy));
    }

    void ReadBone(const DataNode& element, int parent, const std::string& suffix) {
        ElementReader reader(element);
        element.Require("name");
        BoneData bone{.name = reader.Get<std::string>("name") + suffix, .parent = parent};
        if (_data.FindBone(bone.name) >= 0)
            throw reader.Failure(fmt::format("there is a bone {} already", bone.name));
        // `ReadPart` has already acted on this; it is asked for again, and the result dropped, so
        // that this reader too has seen it before `Finish`.
        reader.Get<int>("copies");
        // Read before the bone is added, so a path cannot name its own bone. The names are looked
        // up as written, without the suffix.
        reader.Parse("path", [&](std::string_view text) { bone.path = ReadPath(text); });

        // Taken before the push, so it is the new bone's own index. The children get it as their
        // parent, which is why a parent always stands before its children.
        const int index = static_cast<int>(_data.bones.size());
        _data.bones.push_back(bone);
        _data.setup.bones.push_back({reader.Get<Vec2>("pos"), reader.Get<float>("rot"), reader.Get("scale", Vec2(1)),
                                     reader.Get("alpha", 1.0f)});
        // A bone with a sprite gets a slot of its own under the same name. `Matching` and
        // `ReadKey` have to allow for names that mean both.
        if (!element.Get("sprite").empty())
            _data.skins.front()->SetAttachment(AddSlot(reader, bone.name, index), bone.name, ReadPicture(reader));
        reader.Finish();
        for (const DataNode& child : element.children)
            ReadPart(child, index, suffix);
    }

    std::array<int, 3> ReadPath(std::string_view text) const {
        const auto names = SplitWords(text);
        std::array<int, 3> path{};
        for (size_t i = 0; i < path.size(); ++i) {
            // The count is tested first, so with too few words this throws at once and never reads
            // past the end of `names`.
            if (names.size() != path.size() || (path[i] = _data.FindBone(names[i])) < 0)
                throw Error("must name three earlier bones");
        }
        return path;
    }

    void ReadSlot(const DataNode& element, int bone, const std::string& suffix) {
        ElementReader reader(element);
        element.Require("name");
        const std::string name = reader.Get<std::string>("name") + suffix;
        const int slot = AddSlot(reader, name, bone);
        // `AddSlot` has just pushed this slot, so `back()` is its pose. A given alpha replaces
        // that of the colour; without one, a colour with alpha 0.5 keeps its 0.5.
        _data.setup.slots.back().color.a = reader.Get("alpha", _data.setup.slots.back().color.a);
        if (!element.Get("sprite").empty())
            _data.skins.front()->SetAttachment(slot, name, ReadAttachment(reader));
        reader.Finish();
        // The slot's name, suffix included, is the default target for an `Attach` that names no
        // slot.
        for (const DataNode& child : element.children)
            ReadAttach(child, *_data.skins.front(), name);
    }

    int AddSlot(ElementReader& reader, const std::string& name, int bone) {
        if (_data.FindSlot(name) >= 0)
            throw reader.Failure(fmt::format("there is a slot {} already", name));
        _data.slots.push_back({name, bone, reader.Get<int>("order"), reader.Get<bool>("additive")});
        // By default a slot shows the attachment that bears its own name, which is the name its
        // own sprite is stored under.
        _data.setup.slots.push_back({reader.Get<Color>("color"), reader.Get("show", name)});
        return static_cast<int>(_data.slots.size()) - 1;
    }

    // Leaves out rotation and scale, because on a bone element `rot` and `scale` belong to the
    // bone's pose. `ReadAttachment` adds them for slots and `Attach`.
    static Attachment ReadPicture(ElementReader& reader) {
        return {.sprite = reader.Get<SpritePtr>("sprite"),
                .offset = reader.Get<Vec2>("offset"),
                .size = reader.Get<std::optional<Vec2>>("size")};
    }

    static Attachment ReadAttachment(ElementReader& reader) {
        Attachment attachment = ReadPicture(reader);
        attachment.rotation = reader.Get<float>("rot");
        attachment.scale = reader.Get("scale", Vec2(1));
        return attachment;
    }

    void ReadAttach(const DataNode& element, Skin& skin, const std::string& enclosingSlot) const {
        ElementReader reader(element);
        if (element.tag != "Attach")
            throw reader.Failure(fmt::format("expected Attach, not {}", element.tag));
        const std::string pattern = reader.Get("slot", enclosingSlot);
        const std::vector<std::string> slots = Matching(pattern, element);
        Attachment attachment = ReadAttachment(reader);
        attachment.color = reader.Get<Color>("color");
        for (const std::string& slot : slots) {
            // Patterns match bones as well as slots, so "arm*" fails here if it also catches a
            // bone "arm" that has no slot.
            if (_data.FindSlot(slot) < 0)
                throw reader.Failure(fmt::format("{} is a bone without a slot", slot));
            // The default name differs from slot to slot: "arm*" without a name stores the picture
            // as "arm1" for slot arm1 and as "arm2" for slot arm2. With a name, all of them use
            // that one.
            skin.SetAttachment(_data.FindSlot(slot), reader.Get("name", slot), attachment);
        }
        reader.Finish();
    }

    void ReadSkin(const DataNode& element) {
        ElementReader reader(element);
        element.Require("name");
        const auto name = reader.Get<std::string>("name");
        reader.Finish();
        // A skin may be spread over several elements of the same name, and one named "default"
        // adds to the default skin. For the same slot and attachment name, the later entry wins.
        if (!_data.FindSkin(name))
            _data.skins.push_back(std::make_shared<Skin>(name));
        for (const DataNode& child : element.children)
            ReadAttach(child, *_data.FindSkin(name), "");
    }

    /// The bones and slots that the words of `patterns` name, each once.
    std::vector<std::string> Matching(std::string_view patterns, const DataNode& element) const {
        std::vector<std::string> names;
        for (const std::string_view pattern : SplitWords(patterns)) {
            const size_t before = names.size();
            const auto consider = [&](const std::string& name) {
                const bool matches =
                    pattern.ends_with('*') ? name.starts_with(pattern.substr(0, pattern.size() - 1)) : name == pattern;
                // A bone and its own slot share a name, which must count once, or its keys would
                // be read twice.
                if (matches && std::ranges::find(names, name) == names.end())
                    names.push_back(name);
            };
            std::ranges::for_each(_data.bones, consider, &BoneData::name);
            std::ranges::for_each(_data.slots, consider, &SlotData::name);
            if (names.size() == before)
                throw element.place.Failure(fmt::format("no bone or slot {} is declared above", pattern));
        }
        if (names.empty())
            throw element.place.Failure(fmt::format("{} names no bone or slot", element.tag));
        return names;
    }

    void ReadAnimation(const DataNode& element) {
        ElementReader reader(element);
        element.Require("name");
        SkeletonClip clip{.name = reader.Get<std::string>("name")};
        if (_data.FindAnimation(clip.name))
            throw reader.Failure(fmt::format("there is an animation {} already", clip.name));
        reader.Parse("events", [&](std::string_view text) { clip.events = NameKeys::Parse(text); });
        // The last event sets the least duration, so the events have to be read before the keys
        // and the length.
        clip.duration = clip.events.EndTime();
        const Ease ease = reader.Get("ease", Ease::Linear);
        for (const DataNode& key : element.children) {
            const auto targets = Matching(key.Get("at").empty() ? "root" : key.Get("at"), key);
            for (size_t i = 0; i < targets.size(); ++i)
                ReadKey(KeyReader(key, i, ease, clip.duration), targets[i], i, clip);
        }
        clip.duration = reader.Get("length", clip.duration);
        // A length of 1 with an event at 1.2 is refused, as the event lies past the end.
        if (clip.duration < clip.events.EndTime())
            throw reader.Failure("an event lies beyond the length");
        reader.Finish();
        _data.animations.push_back(std::move(clip));
    }

    void ReadKey(KeyReader reader, const std::string& target, size_t targetIndex, SkeletonClip& clip) const {
        const int bone = _data.FindBone(target);
        const int slot = _data.FindSlot(target);
        const Curve alpha = reader.GetCurve("alpha", CurveKind::Number);
        if (bone >= 0) {
            // `fan` spreads the targets of one key: at 30, the first three turn their movement by
            // 0, 30 and 60 degrees.
            clip.bones.push_back({.bone = static_cast<size_t>(bone),
                                  .move = reader.GetCurve("move", CurveKind::Pair),
                                  .rotation = reader.GetCurve("rot", CurveKind::Number),
                                  .scale = reader.GetCurve("scale", CurveKind::Pair),
                                  .alpha = alpha,
                                  .along = reader.GetCurve("along", CurveKind::Number),
                                  .moveTurn = reader.Get<float>("fan") * static_cast<float>(targetIndex)});
        }
        if (slot >= 0) {
            // When the name is both a bone and a slot, alpha goes to the bone alone. Keyed on
            // both, it would be multiplied in twice when painted.
            clip.slots.push_back({.slot = static_cast<size_t>(slot),
                                  .color = reader.GetCurve("color", CurveKind::Color),
                                  .alpha = bone >= 0 ? Curve() : alpha,
                                  .attachment = reader.GetNames("show")});
        }
        reader.Finish();
    }

    SkeletonData& _data;
};

} // namespace

SkeletonDataPtr SkeletonData::Load(std::string_view name) {
    // The cast lets callers change the shared skeleton. If reading throws, the half-filled data is
    // dropped with the lambda and never reaches a caller.
    return std::const_pointer_cast<SkeletonData>(Assets::Cached<SkeletonData>(name, [name] {
        auto data = std::make_shared<SkeletonData>();
        data->name = name;
        SkeletonReader(*data).Read(LoadAnimationFile(name, "Skeleton"));
        return data;
    }));
}

void FieldCodec<SkeletonDataPtr>::Read(SkeletonDataPtr& value, std::string_view text, const FieldContext&) {
    value = text.empty() ? nullptr : SkeletonData::Load(text);
}

} // namespace Platform
