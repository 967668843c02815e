#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Audio/AudioDevice.h"
#include "Platform/Core/Object.h"

#include <optional>
#include <string_view>

namespace GameConfig {
struct DRSound;
}

namespace GameLogic {

/// The sound groups; each is named like its enumerator.
enum class SettingMusicType { Music, Sound, UISound };

/// Plays rows of the sound table, and mutes and turns down the groups. Screens play through SoundHelper instead.
/// Playing gives the sound's serial id, or nothing when there is no such row or the tables are not loaded.
namespace SoundExtension {

inline constexpr float FadeVolumeDuration = 1;

// By id or by key, the music that plays fades out first, even when it is the same or the new one has no row.
std::optional<int> PlayMusic(int musicId);
std::optional<int> PlayMusic(std::string_view musicKey);
int PlayMusic(const DRSound& row);
void StopMusic(float fadeVolumeDuration = FadeVolumeDuration);

std::optional<int> PlaySound(int soundId);
std::optional<int> PlaySound(std::string_view soundKey, float pitch = 1);
int PlaySound(const DRSound& row, float pitch = 1);
/// Plays a clip by its asset name in the group "Sound"; it stops with `bindingEntity`.
std::optional<int> PlaySoundAsset(std::string_view assetName, std::optional<Owner> bindingEntity = std::nullopt);
/// Has the clip of the row decoded ahead, on another thread, for a sound that is to play soon (see
/// `AudioDevice::Ahead`); an unknown key is passed over.
void PrepareSound(std::string_view soundKey, AudioDevice::Ahead ahead = AudioDevice::Ahead::Soon);
/// Ignores a negative serial id.
void StopSound2(int soundSerialId, float fadeVolumeDuration);

// By name. A group that does not exist is muted, has volume 0 and cannot be changed. `isSave` also writes the value
// that the group takes at launch.
bool IsMuted(std::string_view soundGroupName);
void Mute(std::string_view soundGroupName, bool mute, bool isSave);
float GetVolume(std::string_view soundGroupName);
void SetVolume(std::string_view soundGroupName, float volume, bool isSave);

// By type, for the player's choices: these are saved with the player's settings.
bool IsMuted(SettingMusicType group);
void Mute(SettingMusicType group, bool mute);
void SetVolume(SettingMusicType group, float volume);

/// Gives each group the mute flag and volume stored for the launch.
void ApplyLaunchSettings();

/// Silences the music without touching the player's choice, and goes back to that choice.
void TemporaryMuteMusic();
void ResetTemporaryMuteMusic();

} // namespace SoundExtension
} // namespace GameLogic
