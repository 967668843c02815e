/*
 * Holds a skeleton's pose, places its bones, and plays, queues and cross-fades animations on
 * numbered tracks. AnimationState::Update moves the track times and reports events, Apply writes
 * the result into a Skeleton's pose, and PlaceBones turns that pose into transforms. Each track is
 * a linked chain: next leads to queued entries, previous to those still fading out. Entries hold
 * plain pointers to clips found through _data, so the data must outlive them.
 */
#include "Platform/Animation/Skeleton.h"

#include "Platform/Core/Pace.h"

#include <fmt/format.h>

#include <cmath>

namespace Platform {
namespace {

/// Makes `to` the pose that lies `weight` of the way from `from` to it. Attachments switch at once.
void MixPoses(const SkeletonPose& from, SkeletonPose& to, float weight) {
    for (size_t i = 0; i < to.bones.size(); ++i) {
        const BonePose& old = from.bones[i];
        BonePose& bone = to.bones[i];
        bone.position = Lerp(old.position, bone.position, weight);
        // Turns the short way round. From 10 to 350 at weight 0.25, the difference of 340 becomes
        // -20, and 350 + 15 is 365, the same as 5 degrees: a quarter of the way from 10 down to
        // -10.
        bone.rotation -= std::remainder(bone.rotation - old.rotation, 360.0f) * (1 - weight);
        bone.scale = Lerp(old.scale, bone.scale, weight);
        bone.alpha = std::lerp(old.alpha, bone.alpha, weight);
        bone.along = std::lerp(old.along, bone.along, weight);
    }
    for (size_t i = 0; i < to.slots.size(); ++i)
        to.slots[i].color = Lerp(from.slots[i].color, to.slots[i].color, weight);
}

} // namespace

// The data must not be null. The later initialisers read the member _data, since the parameter has
// been moved from, so _data has to be declared before the members built from it.
Skeleton::Skeleton(SkeletonDataPtr data)
    : _data(std::move(data)), _pose(_data->setup), _pins(_data->bones.size()), _placements(_data->bones.size()) {}

SlotPose* Skeleton::FindSlot(std::string_view name) {
    const int index = _data->FindSlot(name);
    return index < 0 ? nullptr : &_pose.slots[index];
}

void Skeleton::SetSkin(std::string_view name) {
    SkinPtr skin = _data->FindSkin(name);
    if (!skin)
        throw Error("The skeleton {} has no skin \"{}\"", _data->name, name);
    _skin = std::move(skin);
}

// The worn skin comes first; what it lacks is looked up in the data's first skin, so the data
// needs at least one.
const Attachment* Skeleton::AttachmentOf(size_t slot) const {
    const std::string& name = _pose.slots.at(slot).attachment;
    const Attachment* worn = _skin ? _skin->GetAttachment(static_cast<int>(slot), name) : nullptr;
    return worn ? worn : _data->skins.front()->GetAttachment(static_cast<int>(slot), name);
}

// Goes through the bones once in index order and reads parents from the results so far, so a
// parent, and the three bones of a path, must come before the bones that use them.
const std::vector<Skeleton::Placement>& Skeleton::PlaceBones() {
    const auto originOf = [this](int bone) { return _placements[bone].transform.origin; };
    for (size_t i = 0; i < _placements.size(); ++i) {
        const BoneData& bone = _data->bones[i];
        const BonePose& pose = _pose.bones[i];
        Placement parent = bone.parent < 0 ? Placement() : _placements[bone.parent];
        if (bone.path) {
            // A point on a quadratic curve: with origins at 0, 10 and 0 and along at 0.5, both
            // inner steps give 5 and so does the outer one.
            const auto [start, control, end] = *bone.path;
            parent.transform.origin = Lerp(Lerp(originOf(start), originOf(control), pose.along),
                                           Lerp(originOf(control), originOf(end), pose.along), pose.along);
        }
        _placements[i] = {parent.transform * Affine2::From(pose.position, pose.rotation, pose.scale),
                          parent.alpha * pose.alpha};
        // Replaces only the origin, and does so before later bones are placed, so the children of
        // a pinned bone follow it.
        if (_pins[i])
            _placements[i].transform.origin = *_pins[i];
    }
    return _placements;
}

float TrackEntry::AnimationTime() const {
    const float duration = animation ? animation->duration : 0;
    if (duration <= 0)
        return 0;
    // At track time 5 in an animation of length 2, a loop gives 1 and a single run stays at 2.
    return loop ? std::fmod(trackTime, duration) : std::min(trackTime, duration);
}

bool TrackEntry::IsComplete() const {
    return animation && !loop && trackTime >= animation->duration;
}

bool AnimationState::OnlyIdleLoops(bool anyLoop) const {
    return std::ranges::all_of(_tracks, [anyLoop](const auto& track) {
        const Playing& entry = *track.second;
        if (entry.IsComplete() && !entry.next)
            return true;
        return entry.loop && !entry.previous && !entry.next && entry.animation &&
               (anyLoop || Pace::IsIdleLoopName(entry.animation->name));
    });
}

void AnimationState::Reset(SkeletonDataPtr data) {
    _tracks.clear();
    _applied.clear();
    _data = std::move(data);
}

std::shared_ptr<AnimationState::Playing> AnimationState::MakeEntry(int track, std::string_view name, bool loop) const {
    const SkeletonClip* animation = _data ? _data->FindAnimation(name) : nullptr;
    if (!animation)
        throw Error("The skeleton {} has no animation \"{}\"", _data ? _data->name : "(none)", name);
    return std::make_shared<Playing>(
        Playing{{.animation = animation, .trackIndex = track, .loop = loop, .mixDuration = _data->defaultMix}});
}

TrackEntry& AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    // Made before the track is touched: an unknown name throws here, while _tracks[track] would
    // already have added an empty entry that Update dereferences.
    const auto entry = MakeEntry(track, name, loop);
    // With walk playing, setting jump and then run before the next Update makes run fade from
    // walk. Whatever was queued behind the replaced entry is dropped.
    if (const auto replaced = std::exchange(_tracks[track], entry)) {
        replaced->next = nullptr;
        // An entry that never played has nothing to fade from.
        entry->previous = replaced->started ? replaced : replaced->previous;
    }
    return *entry;
}

TrackEntry* AnimationState::TrySetAnimation(int track, std::string_view name, bool loop) {
    return HasAnimation(name) ? &SetAnimation(track, name, loop) : nullptr;
}

TrackEntry& AnimationState::AddAnimation(int track, std::string_view name, bool loop) {
    const auto entry = MakeEntry(track, name, loop);
    std::shared_ptr<Playing>* last = &_tracks[track];
    while (*last)
        last = &(*last)->next;
    *last = entry;
    return *entry;
}

TrackEntry* AnimationState::GetCurrent(int track) {
    const auto found = _tracks.find(track);
    return found == _tracks.end() ? nullptr : found->second.get();
}

/// Tells whether the entry is at, or has just passed, its end.
bool AnimationState::Advance(Playing& entry, float seconds, std::vector<Notice>& notices) {
    const float duration = entry.animation->duration;
    const bool loops = entry.loop && duration > 0;
    const float before = entry.trackTime;
    const float after = before + seconds * entry.timeScale;
    if (after <= before)
        return false;
    entry.trackTime = after;
    const bool first = !std::exchange(entry.started, true);
    // The first step includes its starting time, so an event at 0 is reported; later steps leave
    // theirs out, so a time on the border is not reported twice.
    const auto passed = [&](float time) { return (time > before || (first && time == before)) && time <= after; };

    bool ended = !loops && after >= duration;
    // Starts a loop early: the division may round either way.
    const int firstLoop = loops ? std::max(static_cast<int>(before / duration) - 1, 0) : 0;
    const int lastLoop = loops ? static_cast<int>(after / duration) + 1 : 0;
    // With duration 2, a step from 3.9 to 4.1 looks at loops 0 to 3, and passed picks the end of
    // loop 1 and an event at the start of loop 2, both at 4.
    for (int loop = firstLoop; loop <= lastLoop; ++loop) {
        const float start = static_cast<float>(loop) * duration;
        for (const NameKeys::Key& key : entry.animation->events.Keys()) {
            if (passed(start + key.time))
                notices.push_back({entry, key.name});
        }
        if (passed(start + duration)) {
            notices.push_back({entry, std::nullopt});
            ended = true;
        }
    }
    return ended;
}

void AnimationState::Update(float seconds) {
    std::vector<Notice> notices;
    for (auto& [track, entry] : _tracks) {
        // Fading entries keep moving but report no events. Once a fade is done, the whole chain
        // behind it is dropped.
        for (Playing* fading = entry.get(); fading->previous; fading = fading->previous.get()) {
            fading->mixTime += seconds;
            fading->previous->trackTime += seconds * fading->previous->timeScale;
            if (fading->mixTime >= fading->mixDuration) {
                fading->previous = nullptr;
                break;
            }
        }
        if (Advance(*entry, seconds, notices) && entry->next) {
            auto next = std::exchange(entry->next, nullptr);
            next->previous = entry;
            entry = std::move(next);
        }
    }

    // Notices go out after all tracks have moved, so a handler may change tracks without upsetting
    // the loop above. This copy keeps the data alive if a handler calls Reset.
    const SkeletonDataPtr keepClips = _data;
    for (const Notice& notice : notices)
        notice.event ? Event(notice.entry, *notice.event) : Complete(notice.entry);
}

void AnimationState::Apply(Skeleton& skeleton) {
    // Takes back what the clips of the last Apply wrote, so that one which no longer plays does
    // not linger in the pose.
    for (const SkeletonClip* clip : _applied)
        clip->Revert(_data->setup, skeleton.Pose());
    _applied.clear();
    for (const auto& [track, entry] : _tracks)
        ApplyEntry(*entry, skeleton.Pose());
}

void AnimationState::ApplyEntry(const Playing& entry, SkeletonPose& pose) {
    std::optional<SkeletonPose> fading;
    // The older entry goes onto a copy of the pose as it was before this clip, and the two results
    // are mixed below. At mixTime 0.05 of 0.2 the weight is 0.25. The comparison also keeps a
    // mixDuration of 0 from being divided by.
    if (entry.previous && entry.mixTime < entry.mixDuration)
        ApplyEntry(*entry.previous, fading.emplace(pose));

    const SkeletonClip& clip = *entry.animation;
    const bool loops = entry.loop && clip.duration > 0;
    clip.Apply(loops ? std::fmod(entry.trackTime, clip.duration) : std::min(entry.trackTime, clip.duration),
               _data->setup, pose);
    _applied.push_back(&clip);
    if (fading)
        MixPoses(*fading, pose, entry.mixTime / entry.mixDuration);
}

} // namespace Platform
