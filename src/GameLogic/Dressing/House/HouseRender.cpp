/*
 * Draws a house as one skeleton wearing the combined skins of its placed furniture, and animates
 * pieces going in and out. `Init` has to run first, since it fills the rows and slots that the
 * rest looks up; `Render` then turns `_furnitures` into a skin and idle loops. An animated swap
 * lives in `_inEditFurniture` and passes from its update clip to `OnAnimationComplete`, which for
 * an added piece goes on to `FadeAndBling`. The reveal keeps a look of its own until it ends in
 * `Render`. Effects are held per furniture id, sounds counted per name.
 */
#include "GameLogic/Dressing/House/HouseRender.h"

#include "GameBase/StringUtils.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/Network/GameData.h"
#include "Platform/Core/EnumNames.h"

namespace GameLogic {
namespace {

using StringUtils::IsBlank;

/// How far a hidden slot shrinks.
constexpr float HiddenScale = 0.001f;
/// A floor swapped in settles a little before what stands on it comes back.
constexpr float FloorSettleSeconds = 0.3f;
constexpr std::string_view HouseSkinName = "HouseSkin";
constexpr std::string_view RevealSkinName = "RevealSkin";

std::string Concat(std::string_view a, std::string_view b) {
    std::string name(a);
    name += b;
    return name;
}

bool Has(const std::vector<EFurnitureType>& list, EFurnitureType type) {
    return std::ranges::find(list, type) != list.end();
}

} // namespace

// FurnitureSlot

void FurnitureSlot::Describe(Fields& fields) {
    BoneLink::Describe(fields);
    fields("furnitureType", furnitureType);
}

// The scale is taken before anything hides the slot; hiding, showing and the bone's ratio are all
// measured from it.
void FurnitureSlot::OnAwake() {
    _scale = GetNode().LocalScale();
}

void FurnitureSlot::HideFurniture() {
    // Computed from the first scale and not the present one, so hiding twice shrinks no further.
    GetNode().SetLocalScale(_scale * HiddenScale);
}

void FurnitureSlot::ShowFurniture() {
    GetNode().SetLocalScale(_scale);
}

bool FurnitureSlot::IsHidden() const {
    return GetNode().LocalScale() != _scale;
}

void FurnitureSlot::LateUpdate() {
    // The bone takes the node's scale relative to the node's first one, so that the model may scale the node freely.
    if (const auto link = Resolve()) {
        // A node that began at scale 2 and is now at 1 gives the bone half its setup scale. An
        // axis that began at 0 gives 0, which avoids a division by zero.
        const Vec2 scale = GetNode().LocalScale();
        BonePose& bone = link->skeleton.Pose().bones.at(link->bone);
        bone.scale = link->skeleton.Data().setup.bones.at(link->bone).scale *
                     Vec2(_scale.x != 0 ? scale.x / _scale.x : 0, _scale.y != 0 ? scale.y / _scale.y : 0);
    }
}

REGISTER_COMPONENT(FurnitureSlot);

// HouseTaskMount

void HouseTaskMount::Describe(Fields& fields) {
    fields("isLeft", isLeft)("comment", m_Comment);
}

REGISTER_COMPONENT(HouseTaskMount);

// HouseRender

void HouseRender::Describe(Fields& fields) {
    fields("LeftPoint", LeftPoint)("RightPoint", RightPoint)("RolePoint", RolePoint)("EffectRoot", EffectRoot);
    fields("houseId", houseId)("skeletonAnimation", skeletonAnimation)("idleAnimConfigs", idleAnimConfigs);
    fields("hideConfigs", hideConfigs)("revealConfigs", revealConfigs);
}

std::string HouseRender::BlingName(EFurnitureType furnitureType) {
    return Concat(BlingSuffix, ToLower(EnumName(furnitureType)));
}

void HouseRender::Init(bool readSaveData) {
    // Connected before the first `Render`, with `this` as the key by which `Release` disconnects
    // it.
    if (skeletonAnimation)
        skeletonAnimation->State().Complete.Connect(this,
                                                    [this](const TrackEntry& entry) { OnAnimationComplete(entry); });

    // One slot is kept per type; if two share a type, the one found later replaces the other.
    for (const Ref<FurnitureSlot>& slot : GetComponentsInChildren<FurnitureSlot>())
        _furnitureSlots[slot->furnitureType] = slot;
    for (const Ref<HouseTaskMount>& mount : GetComponentsInChildren<HouseTaskMount>()) {
        _taskMounts[mount->GetNode().Name()] = mount;
        mount->GetNode().SetActive(false);
    }

    const auto& tables = TableMgr::Table();
    DRHouseData = tables.TbDressHouse().GetOrDefault(houseId);
    for (const DRDressFurniture& row : tables.TbDressFurniture().DataList())
        if (row.HouseId == houseId)
            DRFurnitureData[row.Id] = &row;

    // The defaults apply only when the save is not read or lacks this house. A saved list replaces
    // them whole, even an empty one.
    std::vector<int> placed = DRHouseData ? DRHouseData->DefaultFurnitures : std::vector<int>{};
    if (readSaveData)
        if (const auto saved = GameData::Instance().GetHouseItem(houseId))
            placed.assign(saved->accessories().begin(), saved->accessories().end());
    for (const int id : placed) {
        const DRDressFurniture* row = Row(id);
        // `Row` knows only this house's furniture, so an id from elsewhere is skipped and gets no
        // effect or sound.
        if (!row)
            continue;
        _furnitures[row->FurnitureType] = id;
        AddEffect(id);
        AddSound(id);
    }
    Render();
}

const DRDressFurniture* HouseRender::Row(int furnitureId) const {
    const auto found = DRFurnitureData.find(furnitureId);
    return found != DRFurnitureData.end() ? found->second : nullptr;
}

SkinPtr HouseRender::FindSkin(std::string_view name) const {
    if (!skeletonAnimation || !skeletonAnimation->Data() || IsBlank(name))
        return nullptr;
    return skeletonAnimation->Data()->FindSkin(name);
}

// The skins are dereferenced unchecked, so callers leave out those `FindSkin` did not find.
void HouseRender::ShowSkins(const std::string& name, const std::vector<SkinPtr>& skins) {
    if (!skeletonAnimation || !skeletonAnimation->Data())
        return;
    auto combined = std::make_shared<Skin>(name);
    for (const SkinPtr& skin : skins)
        combined->AddSkin(*skin);
    Skeleton& skeleton = skeletonAnimation->GetSkeleton();
    skeleton.SetSkin(std::move(combined));
    skeleton.SetSlotsToSetupPose();
}

void HouseRender::Render() {
    if (!skeletonAnimation || !skeletonAnimation->Data())
        return;
    skeletonAnimation->State().ClearTracks();
    // A full redraw also ends the reveal's look, so that a later clip end is not taken for a type
    // leaving it.
    _revealSkins.clear();
    _revealLeaving.clear();
    std::vector<SkinPtr> skins;
    std::vector<const DRDressFurniture*> idles;
    for (const auto& [type, id] : _furnitures) {
        const DRDressFurniture* row = Row(id);
        const SkinPtr skin = row ? FindSkin(row->Skin) : nullptr;
        if (!skin)
            continue;
        skins.push_back(skin);
        if (NeedPlayIdleAnimation(type))
            idles.push_back(row);
    }
    // `ShowSkins` puts the slots back to their setup pose, so the idles start after it.
    ShowSkins(std::string(HouseSkinName), skins);
    for (const DRDressFurniture* row : idles)
        PlayIdleAnimation(row->Skin, static_cast<int>(row->FurnitureType));
}

// The new piece is placed and drawn first and animated afterwards, so `GetFurniture` already gives
// the new id while the swap plays. With `needAnim` the order is update clip,
// `OnAnimationComplete`, `FadeAndBling`, `onFinished`.
bool HouseRender::AddFurniture(int furnitureId, bool needAnim, bool needBling, std::function<void()> onFinished) {
    const DRDressFurniture* row = Row(furnitureId);
    if (!row)
        return false;
    const EFurnitureType type = row->FurnitureType;
    // The old piece's effect and sound are let go before the new ones are added. This holds for
    // placing the same id again, whose effect is then created anew.
    if (const auto placed = _furnitures.find(type); placed != _furnitures.end()) {
        RemoveEffect(placed->second);
        RemoveSound(placed->second);
    }
    _furnitures[type] = furnitureId;
    Render();
    AddEffect(furnitureId);
    AddSound(furnitureId);

    // Only one swap is tracked at a time. One that is still under way is dropped here, and its
    // `onFinished` is not called.
    StopFadeAndBling();
    _inEditFurniture.reset();
    if (!needAnim) {
        if (onFinished)
            onFinished();
        return true;
    }

    EditFurniture edit{.Add = true, .NeedBling = needBling, .Furniture = row, .OnFinished = std::move(onFinished)};
    // Several configs may name the same type; their hide lists are joined.
    for (const FurnitureHideConfig& config : hideConfigs)
        if (config.replaceType == type)
            edit.HideList.insert(edit.HideList.end(), config.hideList.begin(), config.hideList.end());
    for (const EFurnitureType hidden : edit.HideList)
        if (const Ref<FurnitureSlot> slot = GetFurnitureSlots(hidden))
            slot->HideFurniture();
    // Has to be set before the clip is played, because `OnAnimationComplete` looks here for the
    // swap, also when it is called directly below.
    _inEditFurniture = std::move(edit);
    // A swap without its clip would never hear of its end: it ends at once instead.
    if (PlayUpdateAnimation(row->Skin, static_cast<int>(type)) <= 0)
        OnAnimationComplete(TrackEntry{.trackIndex = static_cast<int>(type)}, true);
    return true;
}

bool HouseRender::RemoveFurniture(EFurnitureType furnitureType, bool needAnim, std::function<void()> onFinished) {
    const auto placed = _furnitures.find(furnitureType);
    if (placed == _furnitures.end())
        return false;
    // Copied because erasing the entry invalidates the iterator.
    const int id = placed->second;
    _furnitures.erase(placed);
    const DRDressFurniture* row = Row(id);
    if (!row)
        return false;

    StopFadeAndBling();
    _inEditFurniture.reset();
    RemoveEffect(id);
    RemoveSound(id);
    if (needAnim) {
        // No `Render` yet: the skeleton keeps wearing the removed piece's skin so that its clip
        // can still be seen. `OnAnimationComplete` redraws without it. The clip plays on track 0,
        // whatever the type.
        _inEditFurniture = EditFurniture{.Add = false, .Furniture = row, .OnFinished = std::move(onFinished)};
        if (PlayUpdateAnimation(row->Skin, 0) <= 0)
            OnAnimationComplete(TrackEntry{}, true);
        return true;
    }
    Render();
    if (onFinished)
        onFinished();
    return true;
}

void HouseRender::OnAnimationComplete(const TrackEntry& entry) {
    OnAnimationComplete(entry, false);
}

// Tries three cases in turn: the clip of the swap in progress, the clip of a type leaving the
// reveal, and any other update or fade-in clip, which passes into its idle. The order matters,
// since a swap's clip has the update suffix too and would otherwise match the last case.
void HouseRender::OnAnimationComplete(const TrackEntry& entry, bool clipMissing) {
    const std::string name = entry.animation ? entry.animation->name : std::string();
    if (_inEditFurniture && (clipMissing || name == Concat(_inEditFurniture->Furniture->Skin, UpdateSuffix))) {
        if (_inEditFurniture->Add) {
            const DRDressFurniture& row = *_inEditFurniture->Furniture;
            if (NeedPlayIdleAnimation(row.FurnitureType))
                PlayIdleAnimation(row.Skin, static_cast<int>(row.FurnitureType));
            // The swap stays in `_inEditFurniture`, so `IsEditing` remains true until
            // `FadeAndBling` has finished.
            TryPlayFadeAndBlingInAnimation();
            return;
        }
        // Moved out before the reset, so that the callback finds no swap in progress and may start
        // the next one.
        std::function<void()> onFinished = std::move(_inEditFurniture->OnFinished);
        _inEditFurniture.reset();
        Render();
        if (onFinished)
            onFinished();
        return;
    }

    const auto type = static_cast<EFurnitureType>(entry.trackIndex);
    // The track alone is not enough: the name must also be the leaving skin's update clip, or
    // another clip on that track would remove the type.
    if (const auto leaving = _revealLeaving.find(type);
        leaving != _revealLeaving.end() && name == Concat(leaving->second, UpdateSuffix)) {
        _revealLeaving.erase(leaving);
        _revealSkins.erase(type);
        ShowRevealSkins();
        return;
    }

    std::string_view suffix;
    if (name.find(UpdateSuffix) != std::string::npos)
        suffix = UpdateSuffix;
    else if (name.find(FadeSuffix) != std::string::npos)
        suffix = FadeSuffix;
    else
        return;
    if (!NeedPlayIdleAnimation(type))
        return;
    // On the track of a type that idles, "sofa_old/update" becomes "sofa_old/idle" and loops
    // there.
    std::string idle = name;
    idle.replace(idle.find(suffix), suffix.size(), IdleSuffix);
    PlayAnimation(idle, entry.trackIndex, true);
}

void HouseRender::TryPlayFadeAndBlingInAnimation() {
    StopFadeAndBling();
    _fadeAndBling = Coroutine::Start(this, FadeAndBling());
}

void HouseRender::StopFadeAndBling() {
    _fadeAndBling.Stop();
    _fadeAndBling = {};
}

Task<> HouseRender::FadeAndBling() {
    if (!_inEditFurniture)
        co_return;
    // The longest clip started below, in seconds. It stays 0 when nothing plays, and the swap then
    // ends without the last wait.
    float longest = 0;
    const EFurnitureType type = _inEditFurniture->Furniture->FurnitureType;
    if (_inEditFurniture->NeedBling) {
        longest = PlayBlingAnimation(type);
        if (longest > 0)
            SoundHelper::PlayHouseShinin();
    }
    // A copy, so that the loop does not depend on `_inEditFurniture` across the waits.
    const std::vector<EFurnitureType> hidden = _inEditFurniture->HideList;
    if (!hidden.empty()) {
        co_await EndOfFrame();
        if (type == EFurnitureType::Floor)
            co_await Delay(FloorSettleSeconds);
        for (const EFurnitureType each : hidden) {
            // A hidden type with nothing placed has no clip to fade in, but its slot is still
            // shown again below.
            if (const auto placed = _furnitures.find(each); placed != _furnitures.end())
                if (const DRDressFurniture* row = Row(placed->second))
                    longest = std::max(longest, PlayFadeInAnimation(row->Skin, static_cast<int>(each)));
            if (const Ref<FurnitureSlot> slot = GetFurnitureSlots(each))
                slot->ShowFurniture();
        }
    }
    // The sparkle and the fades overlap, so this waits for the longest and not for their sum: a
    // sparkle of 1.2 seconds and a fade of 0.5 wait 1.2.
    if (longest > 0)
        co_await Delay(longest);
    if (_inEditFurniture) {
        std::function<void()> onFinished = std::move(_inEditFurniture->OnFinished);
        _inEditFurniture.reset();
        if (onFinished)
            onFinished();
    }
}

void HouseRender::ShowRevealSkins() {
    std::vector<SkinPtr> skins;
    for (const auto& [type, skin] : _revealSkins)
        skins.push_back(skin);
    ShowSkins(std::string(RevealSkinName), skins);
}

// Starts from the house's default furniture and moves to what `_furnitures` holds, step by step.
// The look in between lives in `_revealSkins`, so the placed furniture is not touched.
Task<> HouseRender::PlayRevealAnimation() {
    if (!skeletonAnimation || !skeletonAnimation->Data() || !DRHouseData)
        co_return;
    skeletonAnimation->State().ClearTracks();
    _revealSkins.clear();
    _revealLeaving.clear();
    std::vector<const DRDressFurniture*> idles;
    for (const int id : DRHouseData->DefaultFurnitures) {
        const DRDressFurniture* row = Row(id);
        const SkinPtr skin = row ? FindSkin(row->Skin) : nullptr;
        if (!skin)
            continue;
        _revealSkins[row->FurnitureType] = skin;
        if (NeedPlayIdleAnimation(row->FurnitureType))
            idles.push_back(row);
    }
    ShowRevealSkins();
    for (const DRDressFurniture* row : idles)
        PlayIdleAnimation(row->Skin, static_cast<int>(row->FurnitureType));

    // The awaiting screen may outlive the house.
    const Ref<HouseRender> self(this);
    float longest = 0;
    for (const HouseRevealConfig step : revealConfigs) {
        if (step.waitTime > 0)
            co_await Delay(step.waitTime);
        // `self` is tested first because `_released` can only be read while the house exists. The
        // test follows the wait, during which either may have changed.
        if (!self || _released)
            co_return;
        // Keeps `longest` as the time the running clips still need. With 2 seconds left, a step
        // that waited 0.5 leaves 1.5, and a new clip of 1 second does not extend that.
        if (longest > 0)
            longest -= step.waitTime;
        // Gathered first and played after `ShowRevealSkins`, so that the step's clips start with
        // all of its skins already on.
        std::vector<std::pair<EFurnitureType, std::string>> updates;
        for (const EFurnitureType type : step.furniture) {
            const auto placed = _furnitures.find(type);
            const DRDressFurniture* row = placed != _furnitures.end() ? Row(placed->second) : nullptr;
            if (const SkinPtr skin = row ? FindSkin(row->Skin) : nullptr) {
                _revealSkins[type] = skin;
                updates.emplace_back(type, row->Skin);
            } else if (placed == _furnitures.end() && _revealSkins.contains(type)) {
                // Nothing is placed here any more: the first look plays its clip and goes, as a removed
                // furniture does, rather than staying in the room until the end.
                updates.emplace_back(type, _revealSkins[type]->Name());
                _revealLeaving[type] = _revealSkins[type]->Name();
            }
        }
        ShowRevealSkins();
        for (const auto& [type, skinName] : updates) {
            const float duration = PlayUpdateAnimation(skinName, static_cast<int>(type));
            longest = std::max(longest, duration);
            // Without a clip no completion will arrive to take the leaving type away, so it goes
            // at once.
            if (duration <= 0 && _revealLeaving.erase(type) > 0) {
                _revealSkins.erase(type);
                ShowRevealSkins();
            }
        }
    }
    if (longest > 0)
        co_await Delay(longest);
    // `Render` draws from `_furnitures`, which also brings in changed types that no step named.
    if (self && !_released)
        Render();
}

Ref<FurnitureSlot> HouseRender::GetFurnitureSlots(EFurnitureType furnitureType) const {
    const auto found = _furnitureSlots.find(furnitureType);
    return found != _furnitureSlots.end() ? found->second : Ref<FurnitureSlot>();
}

Ref<HouseTaskMount> HouseRender::GetTaskMount(const std::string& mountName) const {
    const auto found = _taskMounts.find(mountName);
    return found != _taskMounts.end() ? found->second : Ref<HouseTaskMount>();
}

bool HouseRender::NeedPlayIdleAnimation(EFurnitureType furnitureType) const {
    return Has(idleAnimConfigs, furnitureType);
}

int HouseRender::GetFurniture(EFurnitureType furnitureType) const {
    const auto found = _furnitures.find(furnitureType);
    return found != _furnitures.end() ? found->second : 0;
}

float HouseRender::PlayAnimation(std::string_view animationName, int trackIndex, bool loop) {
    // Callers read 0 as a clip that will not report its end: a swap then finishes at once, and a
    // reveal drops the leaving type.
    if (IsBlank(animationName) || !skeletonAnimation || !skeletonAnimation->Data())
        return 0;
    const SkeletonClip* clip = skeletonAnimation->Data()->FindAnimation(animationName);
    if (!clip)
        return 0;
    AnimationState& state = skeletonAnimation->State();
    state.ClearTrack(trackIndex);
    state.SetAnimation(trackIndex, animationName, loop);
    return clip->duration;
}

float HouseRender::PlayIdleAnimation(std::string_view skinName, int trackIndex) {
    return PlayAnimation(Concat(skinName, IdleSuffix), trackIndex, true);
}

float HouseRender::PlayUpdateAnimation(std::string_view skinName, int trackIndex) {
    return PlayAnimation(Concat(skinName, UpdateSuffix), trackIndex, false);
}

float HouseRender::PlayFadeInAnimation(std::string_view skinName, int trackIndex) {
    return PlayAnimation(Concat(skinName, FadeSuffix), trackIndex, false);
}

float HouseRender::PlayBlingAnimation(EFurnitureType furnitureType) {
    // A type with the value 3 sparkles on track 103, leaving its update or idle clip on track 3
    // undisturbed.
    return PlayAnimation(BlingName(furnitureType), static_cast<int>(furnitureType) + BlingTrackOffset, false);
}

void HouseRender::AddEffect(int furnitureId) {
    const DRDressFurniture* row = Row(furnitureId);
    // An effect exists at most once per furniture id, so a repeated call changes nothing.
    if (_effects.contains(furnitureId) || !row || IsBlank(row->Eeffect))
        return;
    const Ref<Node> effect =
        ResourceHelper::GetModelObject(row->Eeffect, EffectRoot ? EffectRoot : Ref<Node>(&GetNode()), true, true);
    if (!effect)
        return;
    effect->SetLocalPosition({0, 0});
    // The asset's name is kept beside the node because `RemoveEffect` and `Release` need it to
    // give the asset back.
    _effects[furnitureId] = {effect, row->Eeffect};
}

void HouseRender::RemoveEffect(int furnitureId) {
    const auto found = _effects.find(furnitureId);
    if (found == _effects.end())
        return;
    // Copied out before the erase, which destroys the entry.
    const auto [effect, assetName] = found->second;
    _effects.erase(found);
    if (effect)
        effect->Destroy();
    ResourceHelper::ReleaseAssetByName(assetName);
}

Ref<Node> HouseRender::GetEffect(int furnitureId) const {
    const auto found = _effects.find(furnitureId);
    return found != _effects.end() ? found->second.first : Ref<Node>();
}

void HouseRender::AddSound(int furnitureId) {
    const DRDressFurniture* row = Row(furnitureId);
    if (!row || IsBlank(row->Sound))
        return;
    // Furnitures with the same sound share one playback. The second only raises the count to 2 and
    // starts nothing.
    if (const auto found = _sounds.find(row->Sound); found != _sounds.end()) {
        ++found->second.second;
        return;
    }
    _sounds[row->Sound] = {SoundHelper::PlaySound(row->Sound), 1};
}

void HouseRender::RemoveSound(int furnitureId) {
    const DRDressFurniture* row = Row(furnitureId);
    if (!row || IsBlank(row->Sound))
        return;
    const auto found = _sounds.find(row->Sound);
    if (found == _sounds.end())
        return;
    // The last user stops the sound. With a count of 2, removing one furniture leaves 1 and the
    // sound plays on.
    if (found->second.second <= 1) {
        const int serialId = found->second.first;
        _sounds.erase(found);
        SoundHelper::StopSound(serialId);
        return;
    }
    --found->second.second;
}

void HouseRender::Release() {
    if (_released)
        return;
    // Makes a second call do nothing, and tells a reveal that is waiting to stop when it resumes.
    _released = true;
    StopFadeAndBling();
    // The swap is dropped without calling its `OnFinished`.
    _inEditFurniture.reset();
    if (skeletonAnimation)
        skeletonAnimation->State().Complete.Disconnect(this);
    for (const auto& [id, effect] : _effects) {
        if (effect.first)
            effect.first->Destroy();
        ResourceHelper::ReleaseAssetByName(effect.second);
    }
    _effects.clear();
    for (const auto& [key, sound] : _sounds)
        SoundHelper::StopSound(sound.first);
    // Emptied before the node is destroyed, so that `OnDestroy` does not stop the same sounds
    // again.
    _sounds.clear();
    GetNode().Destroy();
    if (DRHouseData)
        ResourceHelper::ReleaseAssetByName(DRHouseData->Prefab);
}

void HouseRender::OnDestroy() {
    // A model that goes with its scene stops its sounds all the same.
    for (const auto& [key, sound] : _sounds)
        SoundHelper::StopSound(sound.first);
    _sounds.clear();
}

REGISTER_COMPONENT(HouseRender);

} // namespace GameLogic
