/*
 * Lends out nodes and takes them back into idle queues, one for screw animations and one for each
 * effect type, building a new node when the queue has none left. Waiting nodes are inactive and
 * hang under the manager's own node. A screw animation comes back when its borrower returns it, an
 * effect when its timer ends or when the effects are recycled.
 */
#include "GameLogic/Screw/Rope/RopePoolManager.h"

#include "GameBase/NodeExtension.h"
#include "GameLogic/Anim/SkeletonWrappers.h"
#include "GameLogic/Framework/UIExtension/UIDepth.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "Platform/Animation/SkeletonAnimation.h"
#include "Platform/Scene/Templates.h"

namespace GameLogic {
namespace {

using RopeCommon::ScrewEffectType;

constexpr int PreloadScrewNum = 5;
constexpr std::string_view ScrewAnimTemplate = "Screw/ScrewAnim";

/// By `ScrewEffectType`.
constexpr std::string_view EffectTemplates[] = {"Screw/Effects/AddSlot", "Screw/Effects/FinishOrder",
                                                "Screw/Effects/OrderPainting", "Screw/Effects/ToolRefresh"};

/// The painting effect shows over every rope.
constexpr int PaintingLayer = 3000;

/// Makes the slot show another sprite where its own is.
void Redress(Skin& skin, const SkeletonData& data, const std::string& slotName, SpritePtr sprite) {
    const int slot = data.FindSlot(slotName);
    skin.SetAttachment(slot, slotName,
                       GenerateAttachmentFromEquipAsset(data, sprite, slot, "default", slotName).value());
}

} // namespace

void RopePoolManager::Preload() {
    if (std::exchange(_isPreload, true))
        return;
    // Counts idle animations only, so ones that were already returned lower the number to build.
    while (std::ssize(_screwAnimPool) < PreloadScrewNum)
        Put(_screwAnimPool, Templates::Instantiate(ScrewAnimTemplate, GetNode()));
}

Ref<Node> RopePoolManager::GetScrewAnim(ColorIndex type, Ref<Node> parent, float scale) {
    const Ref<Node> anim = Take(_screwAnimPool, ScrewAnimTemplate);
    const Ref<SkeletonAnimation> skeleton = anim->GetComponent<SkeletonAnimation>();
    skeleton->Initialize();

    // A new skin for each call replaces the colour that a reused node wore before.
    const auto skin = std::make_shared<Skin>("coloured");
    Redress(*skin, *skeleton->Data(), "screw",
            ResourceHelper::LoadSprite("atlas_screw_items", std::to_string(static_cast<int>(type))));
    Redress(*skin, *skeleton->Data(), "wool", RopeCommon::BallSprite(type));
    skeleton->GetSkeleton().SetSkin(skin);

    anim->SetParent(parent);
    // A canvas unit is not the same length in the world at every screen shape.
    anim->SetLocalScale(scale / (parent->WorldScale().x * PixelsPerUnit));
    return anim;
}

void RopePoolManager::PutScrewAnim(Ref<Node> obj) {
    Put(_screwAnimPool, obj);
}

void RopePoolManager::PlayEffectByType(ScrewEffectType type, Ref<Node> parent, Vec2 pos, float activeTime, int layer) {
    if (!parent)
        return;
    // The type's number picks the template, so the table has to keep the order of the enum.
    const Ref<Node> effect = Take(_effectPool[type], EffectTemplates[static_cast<int>(type)]);
    effect->SetParent(parent);
    effect->SetPosition(pos);
    effect->SetLayerRecursively(EffectLayer);
    effect->GetComponent<UIDepth>()->Refresh(type == ScrewEffectType::OrderPainting ? PaintingLayer : layer);
    NodeExtension::PlayEffect(effect);

    // An effect stays listed just as long as its timer is pending, so it is put away by either the
    // timer or `RecycleAllEffect`.
    _shownEffects.emplace_back(type, effect);
    Timer::After(_effectTimers, activeTime, [this, type, effect] {
        std::erase(_shownEffects, std::pair(type, effect));
        Put(_effectPool[type], effect);
    });
}

void RopePoolManager::RecycleAllEffect() {
    // The timers go first: one left running could later put away an effect that had meanwhile been
    // lent out again.
    _effectTimers.Cancel();
    for (const auto& [type, effect] : std::exchange(_shownEffects, {}))
        Put(_effectPool[type], effect);
}

Ref<Node> RopePoolManager::Take(Queue& idle, std::string_view templateName) {
    if (idle.empty())
        return Templates::Instantiate(templateName, GetNode());
    const Ref<Node> obj = idle.front();
    idle.pop_front();
    obj->SetActive(true);
    return obj;
}

void RopePoolManager::Put(Queue& idle, Ref<Node> obj) {
    // A node queued twice would be lent to two borrowers at once, so a second return is ignored,
    // as is an empty reference.
    if (!obj || std::ranges::count(idle, obj) > 0)
        return;
    obj->SetActive(false);
    obj->SetParent(GetNode());
    idle.push_back(obj);
}

} // namespace GameLogic
