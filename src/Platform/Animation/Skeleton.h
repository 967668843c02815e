#pragma once

#include "Platform/Animation/SkeletonData.h"
#include "Platform/Core/Signal.h"

namespace Platform {

/// One posed copy of a skeleton's data.
class Skeleton {
public:
    /// Where a bone is in the skeleton's own space, and how opaque, with all its parents counted in.
    struct Placement {
        Affine2 transform;
        float alpha = 1;
    };

    explicit Skeleton(SkeletonDataPtr data);

    SkeletonData& Data() const { return *_data; }

    /// May be changed freely: animations overwrite only what they have keys for.
    SkeletonPose& Pose() { return _pose; }
    const SkeletonPose& Pose() const { return _pose; }
    /// Null when there is none.
    SlotPose* FindSlot(std::string_view name);
    void SetToSetupPose() { _pose = _data->setup; }
    void SetSlotsToSetupPose() { _pose.slots = _data->setup.slots; }

    /// Null shows the default skin alone. Later changes to the skin show at once.
    const SkinPtr& Skin() const { return _skin; }
    void SetSkin(SkinPtr skin) { _skin = std::move(skin); }
    /// Throws when the data has no such skin.
    void SetSkin(std::string_view name);
    /// What a slot shows now; null for nothing.
    const Attachment* AttachmentOf(size_t slot) const;

    /// Holds a bone's origin at a point of the skeleton's space, whatever the pose says; nothing lets it go.
    void PinBone(size_t bone, std::optional<Vec2> point) { _pins.at(bone) = point; }
    /// By bone index; worked out from the pose on each call.
    const std::vector<Placement>& PlaceBones();

private:
    SkeletonDataPtr _data;
    SkeletonPose _pose;
    SkinPtr _skin;
    std::vector<std::optional<Vec2>> _pins;
    std::vector<Placement> _placements;
};

/// One playing of an animation on a track.
struct TrackEntry {
    const SkeletonClip* animation = nullptr;
    int trackIndex = 0;
    bool loop = false;
    float timeScale = 1;
    float trackTime = 0;   ///< seconds played, counted on through loops
    float mixDuration = 0; ///< seconds over which it takes over from the entry before it

    /// Where in its animation it is: within the cycle for one that loops, held at the end for one that does not.
    float AnimationTime() const;
    /// A looping entry never is.
    bool IsComplete() const;
};

/// Plays animations on numbered tracks; a higher track overrides what it has keys for. An animation that does not loop
/// holds its last pose. What an animation has keys for returns to the setup pose once it is replaced or cleared.
class AnimationState {
public:
    /// A named event was passed.
    Signal<const TrackEntry&, const std::string&> Event;
    /// An animation reached its end: once, or once a loop.
    Signal<const TrackEntry&> Complete;

    /// Drops all tracks, but not the listeners.
    void Reset(SkeletonDataPtr data);

    bool HasAnimation(std::string_view name) const { return _data && _data->FindAnimation(name); }

    /// Replaces what plays, and what is queued, on the track. Throws for an unknown name.
    /// The entry may be adjusted at once (`.mixDuration = 0.3f`); do not keep the reference.
    TrackEntry& SetAnimation(int track, std::string_view name, bool loop);
    /// The same, but an unknown name changes nothing and gives null.
    TrackEntry* TrySetAnimation(int track, std::string_view name, bool loop);
    /// Plays when the last animation of the track has reached its end; at once on an empty track.
    TrackEntry& AddAnimation(int track, std::string_view name, bool loop);
    /// Null for an empty track.
    TrackEntry* GetCurrent(int track);
    void ClearTrack(int track) { _tracks.erase(track); }
    void ClearTracks() { _tracks.clear(); }

    /// Moves time on, then tells the listeners, who may change the tracks.
    void Update(float seconds);
    /// Nothing moves but idle loops: looping animations, unmixed, whose names (their last part after a '/') start
    /// with "idle", or any with `anyLoop`. A finished one stands still.
    bool OnlyIdleLoops(bool anyLoop = false) const;
    void Apply(Skeleton& skeleton);

private:
    struct Playing : TrackEntry {
        bool started = false;
        float mixTime = 0;
        std::shared_ptr<Playing> previous; ///< fading out
        std::shared_ptr<Playing> next;     ///< queued
    };

    struct Notice {
        TrackEntry entry;
        std::optional<std::string> event; ///< completion otherwise
    };

    std::shared_ptr<Playing> MakeEntry(int track, std::string_view name, bool loop) const;
    static bool Advance(Playing& entry, float seconds, std::vector<Notice>& notices);
    void ApplyEntry(const Playing& entry, SkeletonPose& pose);

    SkeletonDataPtr _data;
    std::map<int, std::shared_ptr<Playing>> _tracks;
    std::vector<const SkeletonClip*> _applied;
};

} // namespace Platform
