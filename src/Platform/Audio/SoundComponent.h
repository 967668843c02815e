#pragma once

#include "Platform/Audio/AudioDevice.h"
#include "Platform/Core/Object.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

/// Sounds that are turned down or off together. Changes are heard from the next frame on.
struct SoundGroup {
    std::string name;
    int voices = 0;     ///< how many of its sounds can play at once
    bool music = false; ///< its loops are streamed, and heard one at a time
    float volume = 1;
    bool mute = false; ///< muted sounds play on, unheard
};

struct PlaySoundParams {
    bool loop = false;
    float volume = 1; ///< within the group
    float pitch = 1;  ///< playing speed, from 0.1 to 4
    float fadeInSeconds = 0;
    float startTime = 0;
    /// In a full group the oldest of the lowest sounds gives way, unless it is higher than the new one.
    int priority = 0;
    /// When given, the sound stops with this object.
    std::optional<Owner> boundTo;
};

struct PlayingSound {
    int serialId = 0;
    std::string asset;
    const SoundGroup* group = nullptr;
    PlaySoundParams params;
    float fade = 1;      ///< 0..1
    float fadeSpeed = 0; ///< a second; below zero once the sound was stopped
    float secondsLeft = 0;
    float volume = 0; ///< as heard: with fade, group volume and mute
};

/// Plays the clips `Audio/<name>.ogg`, on real time. Without a device all goes the same way, in silence.
/// The groups "Music", "Sound" and "UISound" are there from the start.
class SoundComponent : public Object {
public:
    SoundComponent();

    static SoundComponent& Instance();

    void SetDevice(std::unique_ptr<AudioDevice> device) { _device = std::move(device); }

    /// Null when there is none.
    SoundGroup* GetSoundGroup(std::string_view name);

    /// Gives a new serial id, above zero, also when nothing comes to play: an unknown clip or group is a warning.
    int PlaySound(std::string_view asset, std::string_view group, const PlaySoundParams& params = {});
    /// For a sound that is about to play: has the device decode its clip ahead. An unknown clip is passed over.
    void PrepareSound(std::string_view asset, AudioDevice::Ahead ahead = AudioDevice::Ahead::Soon);
    /// False when no such sound plays.
    bool StopSound(int serialId, float fadeOutSeconds = 0);
    void StopAllSounds(float fadeOutSeconds = 0);

    /// True until a fade-out has ended.
    bool IsPlaying(int serialId) const;
    const std::vector<PlayingSound>& Playing() const { return _playing; }

    /// Holds all sounds where they are; follows the application's pause by itself.
    void SetPaused(bool paused);

private:
    void Update(float seconds);
    bool MakeRoom(const SoundGroup& group, int priority);
    std::optional<float> ClipLength(const std::string& asset);

    std::unique_ptr<AudioDevice> _device;
    std::vector<SoundGroup> _groups;
    std::vector<PlayingSound> _playing; // Oldest first.
    std::map<std::string, std::optional<float>> _clipLengths;
    int _lastSerialId = 0;
    bool _paused = false;
};

} // namespace Platform
