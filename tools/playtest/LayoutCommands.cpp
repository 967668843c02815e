// Commands that measure what home's entries cover: the villager, and the piece that the room is built around; and
// whether a room drawn in a form is the room as the save holds it.

#include "playtest/Script.h"

#include "GameLogic/Camera/CameraHelper.h"
#include "GameLogic/Dressing/House/HouseInUI.h"
#include "GameLogic/Dressing/House/HouseRenderMgr.h"
#include "GameLogic/Dressing/Human/HumanRenderMgr.h"
#include "GameProto/Network/GameData.h"
#include "Platform/Animation/SkeletonAnimation.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

#include <ranges>

namespace Playtest {
namespace {

namespace CameraHelper = GameLogic::CameraHelper;

Rect Around(const std::array<Vec2, 4>& corners) {
    Rect rect{corners[0], corners[0]};
    for (const Vec2 corner : corners) {
        rect.min = glm::min(rect.min, corner);
        rect.max = glm::max(rect.max, corner);
    }
    return rect;
}

Rect Union(const std::optional<Rect>& a, const Rect& b) {
    return a ? Rect{glm::min(a->min, b.min), glm::max(a->max, b.max)} : b;
}

std::array<Vec2, 4> Corners(const Rect& rect) {
    return {rect.min, Vec2{rect.max.x, rect.min.y}, rect.max, Vec2{rect.min.x, rect.max.y}};
}

/// A rectangle of a node of a canvas (the whole node by default) on the screen.
Rect OnScreen(const Node& node, std::optional<Rect> local = std::nullopt) {
    const Ref<Canvas> canvas = node.GetComponentInParent<Canvas>();
    std::array<Vec2, 4> corners = Corners(local.value_or(node.LocalRect()));
    for (Vec2& corner : corners)
        corner = canvas->WorldToScreen(node.LocalToWorld(corner));
    return Around(corners);
}

/// The sprites that a skeleton of the world shows now on the bone and below it (every bone for a negative one), on
/// the screen; none when nothing of them shows.
std::optional<Rect> OnScreen(SkeletonAnimation& skeletonAnimation, int underBone) {
    Skeleton& skeleton = skeletonAnimation.GetSkeleton();
    const SkeletonData& data = skeleton.Data();
    const std::vector<Skeleton::Placement>& bones = skeleton.PlaceBones();
    const auto isUnder = [&](int bone) {
        for (; underBone >= 0 && bone >= 0; bone = data.bones[bone].parent) {
            if (bone == underBone)
                return true;
        }
        return underBone < 0;
    };
    const Affine2 toWorld = skeletonAnimation.PixelsToWorld();
    std::optional<Rect> around;
    for (size_t index = 0; index < data.slots.size(); ++index) {
        const Attachment* attachment = skeleton.AttachmentOf(index);
        const SlotData& slot = data.slots[index];
        const Skeleton::Placement& bone = bones[slot.bone];
        if (!attachment || !attachment->sprite || !isUnder(slot.bone))
            continue;
        const float alpha = skeleton.Pose().slots[index].color.a * attachment->color.a * bone.alpha;
        // Sparkles, puffs and shadows are there but show nothing at rest.
        if (alpha < 0.05f || slot.additive)
            continue;
        const Vec2 size = attachment->size.value_or(attachment->sprite->size);
        const Affine2 place =
            toWorld * bone.transform * Affine2::From(attachment->offset, attachment->rotation, attachment->scale);
        std::array<Vec2, 4> corners =
            Corners({-size * attachment->sprite->pivot, size * (1.0f - attachment->sprite->pivot)});
        for (Vec2& corner : corners)
            corner = CameraHelper::GetScreenPosition_3D(place.Apply(corner));
        around = Union(around, Around(corners));
    }
    return around;
}

/// The rectangle X Y W H of the room's rig, in its pixels from the room's middle (the words from `first` on), on the
/// screen: a piece of the wall or floor that is drawn into them, such as a clock.
Rect OnScreen(SkeletonAnimation& skeletonAnimation, const Line& line, std::size_t first) {
    const Vec2 from(line.Word<float>(first), line.Word<float>(first + 1));
    std::array<Vec2, 4> corners =
        Corners({from, from + Vec2(line.Word<float>(first + 2), line.Word<float>(first + 3))});
    const Affine2 toWorld = skeletonAnimation.PixelsToWorld();
    for (Vec2& corner : corners)
        corner = CameraHelper::GetScreenPosition_3D(toWorld.Apply(corner));
    return Around(corners);
}

std::string Describe(const Rect& rect) {
    return fmt::format("({:.0f} {:.0f})-({:.0f} {:.0f})", rect.min.x, rect.min.y, rect.max.x, rect.max.y);
}

struct Keep {
    std::string name;
    std::optional<Rect> rect;   ///< none while nothing of it shows, as when a furniture fades in
    bool drawnIntoRoom = false; ///< a piece of the wall or floor, which no task's marker may cover either
};

/// The villager, then the named bones of the room's rig, or for a chapter without a house the rectangle X Y W H of
/// its picture (in the picture's pixels from its lower left).
std::vector<Keep> WhatToKeepClear(const Line& line) {
    std::vector<Keep> keep;
    const Ref<GameLogic::HumanRenderMgr> humans = GameLogic::HumanRenderMgr::Instance();
    const Ref<GameLogic::HumanRender> human = humans ? humans->HumanRender() : nullptr;
    if (!human || !human->skeletonAnimation || !human->GetNode().ActiveInHierarchy())
        throw Error("home shows no villager");
    keep.push_back({"the villager", OnScreen(*human->skeletonAnimation, -1)});
    const Ref<GameLogic::HouseRenderMgr> houses = GameLogic::HouseRenderMgr::Instance();
    if (line.Has(0) && line.Word(0) == "picture") {
        const Ref<RawImage> picture = houses ? houses->bgRawImage : nullptr;
        if (!picture || !picture->GetNode().ActiveInHierarchy())
            throw Error("home shows no picture");
        const Node& node = picture->GetNode();
        const Rect local = node.LocalRect();
        const Vec2 scale = local.Size() / Vec2(1440, 1920);
        const Vec2 from = local.min + Vec2(line.Word<float>(1), line.Word<float>(2)) * scale;
        const Rect part{from, from + Vec2(line.Word<float>(3), line.Word<float>(4)) * scale};
        std::array<Vec2, 4> corners = Corners(part);
        const Ref<Canvas> canvas = node.GetComponentInParent<Canvas>();
        for (Vec2& corner : corners)
            corner = canvas->WorldToScreen(node.LocalToWorld(corner));
        keep.push_back({"the picture's middle", Around(corners)});
        return keep;
    }
    const Ref<GameLogic::HouseRender> house = houses ? houses->HouseRender : nullptr;
    if (!house || !house->skeletonAnimation)
        throw Error("home shows no house");
    for (std::size_t i = 0; line.Has(i); ++i) {
        const std::string bone = line.Word(i);
        if (bone == "room") {
            keep.push_back({"the room's part", OnScreen(*house->skeletonAnimation, line, i + 1), true});
            i += 4;
            continue;
        }
        const int index = house->skeletonAnimation->Data()->FindBone(bone);
        if (index < 0)
            throw Error("the house has no bone {}", bone);
        keep.push_back({"the " + bone, OnScreen(*house->skeletonAnimation, index)});
    }
    return keep;
}

struct Entry {
    std::string name;
    Rect rect;
};

/// The entries of home that show now (both columns and the tabs above the task button), then every place that the
/// columns may put one on and the whole of the tabs' stack: so the most entries are checked whatever shows now.
std::vector<Entry> Entries() {
    std::vector<Entry> entries;
    for (const std::string_view column :
         {"UIMainFunc/Panel/LeftContent", "UIMainFunc/Panel/RightContent", "BottomTabArea/Items"}) {
        const Ref<Node> parent = Player::Find(fmt::format("UIMain/{}", column));
        if (!parent)
            continue;
        for (const Ref<Node>& entry : parent->Children()) {
            if (entry->ActiveInHierarchy())
                entries.push_back({entry->Name(), OnScreen(*entry)});
        }
    }
    for (const std::string_view slots : {"LeftSlots", "RightSlots"}) {
        if (const Ref<Node> parent = Player::Find(fmt::format("UIMain/UIMainFunc/Panel/{}", slots))) {
            for (const Ref<Node>& slot : parent->Children())
                entries.push_back({fmt::format("{} place {}", slots, slot->Name()), OnScreen(*slot)});
        }
    }
    if (const Ref<Node> tabs = Player::Find("UIMain/BottomTabArea/Items"))
        entries.push_back({"the tabs' stack", OnScreen(*tabs)});
    return entries;
}

/// The price tags of the task panel's markers that show now. A marker's bubble stands over what its task changes, the
/// villager's clothes or a furniture, and its tag beside it, which is kept off the pieces drawn into the room.
std::vector<Entry> Markers() {
    std::vector<Entry> markers;
    const Ref<Node> missions = Player::Find("UITaskPanel/Missions");
    if (!missions)
        return markers;
    for (const Ref<Node>& mission : missions->Children()) {
        if (!mission->ActiveInHierarchy())
            continue;
        for (const std::string_view part : {"LeftCost", "RightCost"}) {
            const Ref<Node> node = mission->Find(fmt::format("Body/{}", part));
            if (node && node->ActiveInHierarchy())
                markers.push_back({fmt::format("task {}'s price", mission->Name()), OnScreen(*node)});
        }
    }
    return markers;
}

/// The portraits of the guide's speakers that show now, beside their lines over home: kept off the villager, whom
/// the guide leaves in sight.
std::vector<Entry> GuidePortraits() {
    std::vector<Entry> portraits;
    for (const std::string_view box : {"LeftDialogue", "RightDialogue", "LeftBox", "RightBox"}) {
        const Ref<Node> portrait = Player::Find(fmt::format("NewUserGuideMask/{}/Portrait", box));
        const Ref<Image> image = portrait ? portrait->GetComponent<Image>() : nullptr;
        if (image && image->Enabled() && portrait->ActiveInHierarchy())
            portraits.push_back({fmt::format("the {}'s portrait", box), OnScreen(*portrait)});
    }
    return portraits;
}

/// The villager's shoes on the screen, when she wears any.
std::optional<Rect> Shoes() {
    const Ref<GameLogic::HumanRenderMgr> humans = GameLogic::HumanRenderMgr::Instance();
    const Ref<GameLogic::HumanRender> human = humans ? humans->HumanRender() : nullptr;
    if (!human || !human->skeletonAnimation)
        return std::nullopt;
    std::optional<Rect> shoes;
    for (const std::string_view bone : {"shoe_l", "shoe_r"}) {
        const int index = human->skeletonAnimation->Data()->FindBone(bone);
        if (index < 0)
            continue;
        if (const std::optional<Rect> shoe = OnScreen(*human->skeletonAnimation, index))
            shoes = Union(shoes, *shoe);
    }
    return shoes;
}

/// The word of warning over the play button's level ("Hard", "Super Hard"), as wide as it is written. It stands on
/// the floor just below where the villager's shoes are, so it is kept off them.
std::optional<Entry> PlayWarning() {
    for (const std::string_view badge : {"Normal", "Hard", "SuperHard"}) {
        const Ref<Node> warning = Player::Find(fmt::format("UIMainBottom/Button_Play/{}/Warning", badge));
        const Ref<Text> text = warning ? warning->GetComponent<Text>() : nullptr;
        if (!text || text->GetText().empty())
            continue;
        const Rect box = warning->LocalRect();
        const Vec2 middle = (box.min + box.max) * 0.5f;
        const float half = std::min(text->PreferredWidth(), box.Size().x) * 0.5f;
        const Rect written{Vec2(middle.x - half, box.min.y), Vec2(middle.x + half, box.max.y)};
        return Entry{fmt::format("the play button's {} warning", badge), OnScreen(*warning, written)};
    }
    return std::nullopt;
}

/// Empty when the first node stands wholly inside the second on the screen, else where it stands.
std::string OutsideOf(const Node& inner, const Node& outer) {
    const Rect in = OnScreen(inner);
    const Rect out = OnScreen(outer);
    const bool within =
        glm::all(glm::greaterThanEqual(in.min, out.min - 0.5f)) && glm::all(glm::lessThanEqual(in.max, out.max + 0.5f));
    return within ? "" : fmt::format("it stands at {}, outside {}", Describe(in), Describe(out));
}

/// Empty when the two nodes stand at least `gap` pixels of the window apart on the screen, across or up and down,
/// else how near they come.
std::string NearerThan(const Node& first, const Node& second, float gap) {
    const Rect a = OnScreen(first);
    const Rect b = OnScreen(second);
    const Vec2 apart = glm::max(a.min - b.max, b.min - a.max);
    const float distance = std::max(apart.x, apart.y);
    return distance >= gap
               ? ""
               : fmt::format("{} and {} stand {:.0f} apart, less than {:.0f}", Describe(a), Describe(b), distance, gap);
}

/// `expect within PATH PATH for SECONDS`: every frame of that play in which the first node shows, it stands inside the
/// second, such as a bubble over the whole of its flight; it must show in some.
void ExpectWithinThroughout(const Line& line) {
    if (line.Word(2) != "for")
        throw Error("expected `for SECONDS` after the two nodes");
    const int frames = static_cast<int>(std::ceil(line.Word<float>(3) / Player::FrameSeconds));
    int shown = 0;
    for (int frame = 0; frame < frames; ++frame) {
        line.player.Step();
        const Ref<Node> inner = Player::Find(line.Word(0));
        const Ref<Node> outer = Player::Find(line.Word(1));
        if (!inner || !outer)
            continue;
        ++shown;
        if (const std::string outside = OutsideOf(*inner, *outer); !outside.empty())
            throw Error("{:.2f} s on, {}", (frame + 1) * Player::FrameSeconds, outside);
    }
    if (shown == 0)
        throw Error("it never showed: that proves nothing");
}

/// Why the room drawn under the node is not a house as the save holds it: none is drawn there, or some furniture that
/// the save has placed in it is missing; nothing when it is.
std::string UnfurnishedUnder(const Node& node) {
    const Ref<GameLogic::HouseInUI> room = node.GetComponentInChildren<GameLogic::HouseInUI>();
    if (!room || room->RenderedHouseId() == 0)
        return "no room of a house is drawn there";
    const int houseId = room->RenderedHouseId();
    const auto saved = GameData::Instance().GetHouseItem(houseId);
    if (!saved)
        return fmt::format("the save holds nothing of house {}", houseId);
    std::vector<int> missing;
    for (const int id : saved->accessories())
        if (std::ranges::count(room->Furnitures() | std::views::values, id) == 0)
            missing.push_back(id);
    return missing.empty() ? std::string()
                           : fmt::format("house {} is drawn without its saved {}", houseId, fmt::join(missing, ", "));
}

const Command commands[] = {
    {"expect furnished",
     [](const Line& line) {
         line.player.WaitWhile([&]() -> std::string {
             const Ref<Node> node = Player::Find(line.rest);
             return node ? UnfurnishedUnder(*node) : "there is no such node";
         });
     }},
    {"expect uncovered",
     [](const Line& line) {
         line.player.WaitWhile([&]() -> std::string {
             const std::vector<Keep> keep = WhatToKeepClear(line);
             for (const Keep& kept : keep) {
                 if (!kept.rect)
                     return fmt::format("nothing of {} shows", kept.name);
             }
             std::vector<std::string> covers;
             const std::optional<Rect> shoes = Shoes();
             if (const std::optional<Entry> warning = PlayWarning(); warning && shoes && warning->rect.Overlaps(*shoes))
                 covers.push_back(fmt::format("{} {} covers the villager's shoes {}", warning->name,
                                              Describe(warning->rect), Describe(*shoes)));
             for (const Entry& entry : Entries()) {
                 for (const Keep& kept : keep) {
                     if (entry.rect.Overlaps(*kept.rect))
                         covers.push_back(fmt::format("{} {} covers {} {}", entry.name, Describe(entry.rect), kept.name,
                                                      Describe(*kept.rect)));
                 }
             }
             for (const Entry& portrait : GuidePortraits()) {
                 if (portrait.rect.Overlaps(*keep.front().rect))
                     covers.push_back(fmt::format("{} {} covers {} {}", portrait.name, Describe(portrait.rect),
                                                  keep.front().name, Describe(*keep.front().rect)));
             }
             for (const Entry& marker : Markers()) {
                 for (const Keep& kept : keep) {
                     if (kept.drawnIntoRoom && marker.rect.Overlaps(*kept.rect))
                         covers.push_back(fmt::format("{} {} covers {} {}", marker.name, Describe(marker.rect),
                                                      kept.name, Describe(*kept.rect)));
                 }
             }
             return fmt::format("{}", fmt::join(covers, "; "));
         });
     }},
    {"expect within",
     [](const Line& line) {
         if (line.Has(2)) {
             ExpectWithinThroughout(line);
             return;
         }
         line.player.WaitWhile([&]() -> std::string {
             const Ref<Node> inner = Player::Find(line.Word(0));
             const Ref<Node> outer = Player::Find(line.Word(1));
             return inner && outer ? OutsideOf(*inner, *outer) : "there is no such node";
         });
     }},
    {"expect apart",
     [](const Line& line) {
         line.player.WaitWhile([&]() -> std::string {
             const Ref<Node> first = Player::Find(line.Word(0));
             const Ref<Node> second = Player::Find(line.Word(1));
             return first && second ? NearerThan(*first, *second, line.Word<float>(2)) : "there is no such node";
         });
     }},
    {"print layout",
     [](const Line& line) {
         for (const Keep& kept : WhatToKeepClear(line))
             fmt::print("{} {}\n", kept.name, kept.rect ? Describe(*kept.rect) : "shows nothing");
         for (const Entry& entry : Entries())
             fmt::print("{} {}\n", entry.name, Describe(entry.rect));
         for (const Entry& marker : Markers())
             fmt::print("{} {}\n", marker.name, Describe(marker.rect));
         for (const Entry& portrait : GuidePortraits())
             fmt::print("{} {}\n", portrait.name, Describe(portrait.rect));
         if (const std::optional<Rect> shoes = Shoes())
             fmt::print("the villager's shoes {}\n", Describe(*shoes));
         if (const std::optional<Entry> warning = PlayWarning())
             fmt::print("{} {}\n", warning->name, Describe(warning->rect));
     }},
};

} // namespace
} // namespace Playtest
