/*
 * Dresses a character's skeleton in one accessory per type and plays its clips. Init must run
 * first: it gathers this character's table rows, the worn set and the mounts, then picks the idle
 * clip and draws. Changes to the worn set reach the screen through Render, which builds one
 * combined skin from all worn pieces. SelectAccessory instead holds back the parts that have a
 * clip of their own, and a coroutine reveals them one after another. Finish callbacks are stored
 * by clip name and run from the skeleton's Complete event. Release ends it all and destroys the
 * node.
 */
#include "GameLogic/Dressing/Human/HumanRender.h"

#include "GameBase/StringUtils.h"
#include "GameBase/Utils.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/Network/GameData.h"
#include "Platform/Animation/SkeletonAnimation.h"
#include "Platform/Animation/SkinAtlas.h"
#include "Platform/Core/Strings.h"
#include "Platform/Render/Camera.h"

namespace GameLogic {
namespace {

using StringUtils::IsBlank;

} // namespace

REGISTER_COMPONENT(HumanTaskMount);
REGISTER_COMPONENT(HumanAccMount);
REGISTER_COMPONENT(HumanRender);

void HumanTaskMount::Describe(Fields& fields) {
    fields("isLeft", isLeft)("comment", m_Comment);
}

void HumanAccMount::Describe(Fields& fields) {
    fields("comment", m_Comment);
}

void HumanRender::Describe(Fields& fields) {
    fields("humanId", humanId)("skeletonAnimation", skeletonAnimation);
    fields("Face", Face)("Hair", Hair)("Trunk", Trunk)("Eye", Eye)("Ear", Ear)("Neck", Neck)("Foot", Foot);
}

float HumanRender::TaskMountScale(float aspect) {
    // A narrow screen shrinks the mounts: an aspect of 0.45 gives 0.95. At 0.5 both branches meet
    // at 1, so there is no jump.
    return aspect < 0.5f ? aspect + 0.5f : 1.0f;
}

void HumanRender::Init(bool readSaveData) {
    if (!skeletonAnimation)
        RefreshInspector();
    // The inspector fields have had their chance to be filled from the children; nothing below
    // works without a skeleton.
    if (!skeletonAnimation)
        throw Error("The character {} has no skeleton", humanId);
    skeletonAnimation->State().Complete.Connect(this, &HumanRender::OnAnimationComplete);
    // Tells Release that there is a connection to undo, as Init may have thrown before making it.
    _listening = true;

    const Tables& tables = TableMgr::Table();
    _drHumanModel = tables.TbHumanModel().GetOrDefault(humanId);
    for (const DRHumanAcc& acc : tables.TbHumanAcc().DataList()) {
        if (acc.HumanId != humanId)
            continue;
        // The maps keep pointers to table rows, not copies, so the tables must outlive this
        // character.
        _drHumanAccData[acc.Id] = &acc;
        // The entry is made even when no skin row is found, so an accessory can have an empty
        // list; readers of the first row check for that.
        std::vector<const DRHumanSkin*>& skins = _drHumanSkinData[acc.Id];
        for (const int skinId : acc.Skins) {
            if (const DRHumanSkin* skin = tables.TbHumanSkin().GetOrDefault(skinId))
                skins.push_back(skin);
        }
    }

    std::vector<int> worn = _drHumanModel ? _drHumanModel->DefaultSkins : std::vector<int>();
    if (readSaveData) {
        // Saved accessories replace the defaults rather than adding to them. Without a received
        // character the defaults stay.
        if (const auto item = GameData::Instance().GetHumanItem(humanId))
            worn.assign(item->accessories().begin(), item->accessories().end());
    }
    // Ids that are not this character's are dropped, and each remaining one is filed under its
    // type.
    for (const int id : worn) {
        if (const auto found = _drHumanAccData.find(id); found != _drHumanAccData.end())
            _accessories.Set(found->second->AccType, id);
    }

    const std::vector<Ref<HumanTaskMount>> taskMounts = GetComponentsInChildren<HumanTaskMount>();
    for (const Ref<HumanTaskMount>& mount : taskMounts) {
        mount->GetNode().SetActive(false);
        // Mounts are found by node name later, so names must differ within a character; of two
        // equal ones the last stays.
        _taskMounts[mount->GetNode().Name()] = mount;
    }
    if (!taskMounts.empty()) {
        // Only the first mount's parent is scaled, which reaches all mounts when they share that
        // parent.
        if (const Ref<Node> parent = taskMounts.front()->GetNode().Parent())
            parent->SetLocalScale(TaskMountScale(Screen::Width() / Screen::Height()));
    }
    for (const Ref<HumanAccMount>& mount : GetComponentsInChildren<HumanAccMount>()) {
        mount->GetNode().SetActive(false);
        _accMounts[mount->GetNode().Name()] = mount;
    }

    // Needs the worn set filled above, and must precede Render, which starts the idle clip chosen
    // here.
    CheckIdleAnimName(true);
    Render(true);
}

std::vector<int> HumanRender::WornIds() const {
    std::vector<int> ids;
    _accessories.ForEach([&](EHumanAccessoryType, int id) { ids.push_back(id); });
    return ids;
}

// Merges the skin parts of the given accessories into a new skin. With skipHeld, rows still queued
// for their clip are left out, so a new piece does not appear before its animation starts.
std::shared_ptr<Skin> HumanRender::BuildSkin(std::string name, const std::vector<int>& accIds, bool skipHeld) const {
    auto skin = std::make_shared<Skin>(std::move(name));
    const SkeletonDataPtr& data = skeletonAnimation->Data();
    if (!data)
        return skin;
    for (const int accId : accIds) {
        // Only this character's accessories have skin rows here; any other id shows nothing.
        const auto found = _drHumanSkinData.find(accId);
        if (found == _drHumanSkinData.end())
            continue;
        for (const DRHumanSkin* row : found->second) {
            const bool held = skipHeld && std::ranges::any_of(_waitAttachSkins, [row](const WaitAttachSkin& wait) {
                                  return wait.HumanSkin == row;
                              });
            if (held)
                continue;
            if (const SkinPtr part = data->FindSkin(row->Skin))
                skin->AddSkin(*part);
        }
    }
    return skin;
}

void HumanRender::ShowSkin(std::shared_ptr<Skin> skin) {
    Skeleton& skeleton = skeletonAnimation->GetSkeleton();
    skeleton.SetSkin(std::move(skin));
    // Resets the slots alone and not the bones, so a running clip keeps its pose while the parts
    // change.
    skeleton.SetSlotsToSetupPose();
    skeletonAnimation->Advance(0);
}

void HumanRender::Render(bool needIdleAnim) {
    ShowSkin(BuildSkin("HumanSkin", WornIds(), true));
    if (needIdleAnim)
        TryPlayIdleAnimation();
}

// Shows the default outfit without touching the worn set, so the next Render brings the worn look
// back.
void HumanRender::ShowDefaultRender() {
    skeletonAnimation->State().ClearTracks();
    const std::vector<int> defaults = _drHumanModel ? _drHumanModel->DefaultSkins : std::vector<int>();
    ShowSkin(BuildSkin("DefaultSkin", defaults, false));
    PlayAnimation(GetIdleAnimName(defaults), 0, true, true, nullptr);
}

bool HumanRender::AddAccessory(int accessoryId, bool needRender) {
    const auto found = _drHumanAccData.find(accessoryId);
    if (found == _drHumanAccData.end())
        return false;
    // Takes the place of whatever was worn under the same type. The idle clip is not chosen anew
    // here, unlike in CoverAccessory.
    _accessories.Set(found->second->AccType, accessoryId);
    if (needRender)
        Render(false);
    return true;
}

bool HumanRender::RemoveAccessory(EHumanAccessoryType accType, bool needRender) {
    const int* worn = _accessories.Find(accType);
    if (!worn)
        return false;
    // Copied first, because the pointer leads into the map entry that the next line erases.
    const int removed = *worn;
    _accessories.Erase(accType);
    if (!_drHumanAccData.contains(removed))
        return false;
    if (needRender)
        Render(false);
    return true;
}

bool HumanRender::CoverAccessory(const std::vector<int>& accessories, bool needRender) {
    // The new outfit is gathered aside, so one unknown id refuses the whole list and leaves the
    // worn set as it was.
    OrderedMap<EHumanAccessoryType, int> covered;
    for (const int id : accessories) {
        const auto found = _drHumanAccData.find(id);
        if (found == _drHumanAccData.end())
            return false;
        covered.Set(found->second->AccType, id);
    }
    _accessories = std::move(covered);
    CheckIdleAnimName(false);
    if (needRender)
        Render(true);
    return true;
}

// Puts a piece on with its own clips. Whichever way it goes, to an unknown id, to a piece without
// clips or to a hidden character, a given callback is run at once if there is no clip to wait for.
void HumanRender::SelectAccessory(int accessoryId, std::function<void()> onFinished) {
    if (!AddAccessory(accessoryId, false)) {
        if (onFinished)
            onFinished();
        return;
    }
    // An earlier piece may still be going on. Its coroutine stops and its queue empties, so its
    // remaining parts are no longer held back and show with the next Render.
    _putOn.Stop();
    _waitAttachSkins.clear();
    const EHumanAccessoryType type = _drHumanAccData.at(accessoryId)->AccType;
    std::string lastAnimation;
    for (const DRHumanSkin* row : _drHumanSkinData[accessoryId]) {
        // Rows without a playable clip are not queued, so they appear with the first Render.
        if (IsBlank(row->AnimationName) || !skeletonAnimation->State().HasAnimation(row->AnimationName))
            continue;
        // A callback left from an earlier use of this clip must not fire for the new piece.
        _onAnimationFinished.erase(row->AnimationName);
        _waitAttachSkins.push_back({.WaitTime = GetAnimationDuration(row->AnimationName),
                                    .HumanSkin = row,
                                    .AnimationTrack = static_cast<int>(type)});
        lastAnimation = row->AnimationName;
    }
    // A character out of the scene plays no clip, so nothing would ever call back: she is dressed at once.
    if (_waitAttachSkins.empty() || !GetNode().ActiveInHierarchy()) {
        _waitAttachSkins.clear();
        Render(false);
        if (onFinished)
            onFinished();
        return;
    }
    _putOn = Coroutine::Start(this, UseWaitAttachSkin());
    // Of several clips the last one queued carries the callback, which runs once when a clip of
    // that name completes.
    _onAnimationFinished.insert_or_assign(lastAnimation, std::move(onFinished));
}

Task<> HumanRender::UseWaitAttachSkin() {
    while (!_waitAttachSkins.empty()) {
        const WaitAttachSkin next = _waitAttachSkins.front();
        // Removed before Render, which would otherwise still hold this row back; the part thus
        // appears just as its clip begins.
        _waitAttachSkins.erase(_waitAttachSkins.begin());
        Render(false);
        AnimationState& state = skeletonAnimation->State();
        state.ClearTrack(next.AnimationTrack);
        state.TrySetAnimation(next.AnimationTrack, next.HumanSkin->AnimationName, false);
        // With clips of 0.8 and 0.5 seconds the second starts 0.85 seconds after the first. There
        // is no wait after the last, as its end is reported by the Complete event.
        if (next.WaitTime > 0 && !_waitAttachSkins.empty())
            co_await Delay(next.WaitTime + 0.05f);
    }
}

TrackEntry* HumanRender::PlayAnimation(std::string_view animationName, int trackIndex, bool loop, bool needClear,
                                       std::function<void()> onFinished) {
    // A blank name returns without calling onFinished, whereas a name the skeleton lacks counts as
    // finished at once.
    if (IsBlank(animationName))
        return nullptr;
    AnimationState& state = skeletonAnimation->State();
    if (!state.HasAnimation(animationName)) {
        if (onFinished)
            onFinished();
        return nullptr;
    }
    // Stored per clip name, not per track: playing the same clip again replaces the waiting
    // callback, even with an empty one.
    _onAnimationFinished.insert_or_assign(std::string(animationName), std::move(onFinished));
    if (needClear)
        state.ClearTrack(trackIndex);
    return state.TrySetAnimation(trackIndex, animationName, loop);
}

TrackEntry* HumanRender::PlayChangeAnimation(std::string_view animName, std::function<void()> onFinished) {
    // Plays once on track 0, the idle clip's track. If there is no change clip for the name,
    // onFinished runs immediately.
    return PlayAnimation(std::string(animName) + std::string(ChangeSuffix), 0, false, false, std::move(onFinished));
}

void HumanRender::OnAnimationComplete(const TrackEntry& entry) {
    if (!entry.animation)
        return;
    const auto found = _onAnimationFinished.find(entry.animation->name);
    if (found == _onAnimationFinished.end())
        return;
    // Taken out and erased before the call, because the callback may play the same clip and store
    // a new entry under its name. It also makes a looping clip report its first pass only.
    const std::function<void()> callback = std::move(found->second);
    _onAnimationFinished.erase(found);
    if (callback)
        callback();
}

// Lets the idle clip run out instead of cutting it: the looping entry is replaced by a single pass
// at the same point.
void HumanRender::StopIdleAnimation() {
    AnimationState& state = skeletonAnimation->State();
    const TrackEntry* current = state.GetCurrent(0);
    if (!current || !current->animation || current->animation->name != _idleAnimName || !current->loop)
        return;
    // This is the time within the current pass. For a 2-second clip looping for 5 seconds it is 1,
    // leaving one second to play; the track's own time of 5 would lie beyond the end.
    const float time = current->AnimationTime();
    state.SetAnimation(0, _idleAnimName, false).trackTime = time;
}

void HumanRender::TryPlayIdleAnimation() {
    AnimationState& state = skeletonAnimation->State();
    if (!state.HasAnimation(_idleAnimName))
        return;
    const TrackEntry* current = state.GetCurrent(0);
    if (current && current->animation && current->animation->name == _idleAnimName) {
        if (current->loop)
            return;
        // Both values are read before SetAnimation replaces the current entry. A pass still
        // running goes on from its place as a loop; a finished one starts again from 0.
        const bool completed = current->IsComplete();
        const float time = current->trackTime;
        TrackEntry& resumed = state.SetAnimation(0, _idleAnimName, true);
        if (!completed)
            resumed.trackTime = time;
        return;
    }
    // Another clip holds the track, or none does, so the idle starts from its beginning.
    state.ClearTrack(0);
    state.SetAnimation(0, _idleAnimName, true);
}

// Takes the idle clip from the first skin row of the worn accessory of type None. If there is
// none, the former name stays. The received special idle comes first, but only when saved data is
// asked for, so CoverAccessory goes by the new outfit alone.
void HumanRender::CheckIdleAnimName(bool readSaveData) {
    if (readSaveData) {
        // A special idle belongs to the player's current character: a past chapter's in review keeps its own.
        const auto info = GameData::Instance().GetHumanInfo();
        if (info && info->currenthumanid() == humanId && !IsBlank(info->spidleanim())) {
            _idleAnimName = info->spidleanim();
            return;
        }
    }
    for (const auto& [type, id] : _accessories.Entries()) {
        if (type != EHumanAccessoryType::None)
            continue;
        const auto skins = _drHumanSkinData.find(id);
        if (skins != _drHumanSkinData.end() && !skins->second.empty()) {
            _idleAnimName = skins->second.front()->AnimationName;
            return;
        }
    }
}

// The same choice for any list of accessories, without changing the stored name, which serves as
// the fallback.
std::string HumanRender::GetIdleAnimName(const std::vector<int>& accIds) const {
    for (const int id : accIds) {
        const auto acc = _drHumanAccData.find(id);
        const auto skins = _drHumanSkinData.find(id);
        if (acc != _drHumanAccData.end() && acc->second->AccType == EHumanAccessoryType::None &&
            skins != _drHumanSkinData.end() && !skins->second.empty())
            return skins->second.front()->AnimationName;
    }
    return _idleAnimName;
}

float HumanRender::GetAnimationDuration(std::string_view animationName) const {
    // A duration of 0 makes UseWaitAttachSkin go on to the next part without a pause.
    return skeletonAnimation ? skeletonAnimation->Duration(animationName) : 0;
}

Ref<HumanTaskMount> HumanRender::GetTaskMount(const std::string& mountName) const {
    const auto found = _taskMounts.find(mountName);
    return found == _taskMounts.end() ? Ref<HumanTaskMount>() : found->second;
}

Ref<HumanAccMount> HumanRender::GetAccMount(const std::string& mountName) const {
    const auto found = _accMounts.find(mountName);
    return found == _accMounts.end() ? Ref<HumanAccMount>() : found->second;
}

Ref<Node> HumanRender::GetPositionTransform(std::string_view position) const {
    const std::string name = ToLower(position);
    const std::pair<std::string_view, const Ref<Node>*> points[] = {{"face", &Face},  {"foot", &Foot}, {"neck", &Neck},
                                                                    {"ear", &Ear},    {"eye", &Eye},   {"hair", &Hair},
                                                                    {"trunk", &Trunk}};
    for (const auto& [pointName, point] : points) {
        if (name == pointName)
            return *point;
    }
    return skeletonAnimation ? Ref<Node>(&skeletonAnimation->GetNode()) : Ref<Node>(&GetNode());
}

void HumanRender::RefreshInspector() {
    if (!skeletonAnimation)
        skeletonAnimation = GetComponentInChildren<SkeletonAnimation>(Inactive::Include);
    const std::pair<std::string_view, Ref<Node>*> points[] = {{"face", &Face}, {"hair", &Hair}, {"trunk", &Trunk},
                                                              {"eye", &Eye},   {"ear", &Ear},   {"neck", &Neck},
                                                              {"foot", &Foot}};
    for (const auto& [pointName, point] : points) {
        // Points already set are kept, so only the gaps are filled by name.
        if (!*point)
            *point = GetNode().FindDescendant(pointName, Inactive::Include);
    }
}

// Repacks the skin shown at this moment into an atlas of its own. The next Render builds from the
// original parts again, so this belongs after the outfit is settled.
void HumanRender::OptimizeSkin() {
    _runtimeAtlas.reset();
    Skeleton& skeleton = skeletonAnimation->GetSkeleton();
    if (!skeleton.Skin())
        return;
    RepackedSkin repacked = RepackSkin(*skeleton.Skin(), "Repacked skin", 1024, 2);
    _runtimeAtlas = std::move(repacked.atlas);
    // The atlas and skin are kept as members until Release or the next repacking; the skin is
    // copied here because the next line moves it away.
    _runtimeSkin = repacked.skin;
    ShowSkin(std::move(repacked.skin));
    // Comes last, when the skeleton no longer wears the skin it was repacked from.
    ResourceHelper::UnloadUnusedAssets();
}

void HumanRender::Release() {
    // The first call sets the flag and any further call returns, so the node and the asset are
    // given up once.
    if (std::exchange(_released, true))
        return;
    if (_listening && skeletonAnimation)
        skeletonAnimation->State().Complete.Disconnect(this);
    _listening = false;
    _putOn.Stop();
    _runtimeAtlas.reset();
    _runtimeSkin.reset();
    GetNode().Destroy();
    // The prefab's asset is let go after its node, under the name in the model row; without a row
    // there is no name to release.
    if (_drHumanModel)
        ResourceHelper::ReleaseAssetByName(_drHumanModel->PrefabName);
}

void HumanRender::OnDestroy() {
    // Covers a node destroyed without Release; stopping again after Release is expected here.
    _putOn.Stop();
}

} // namespace GameLogic
