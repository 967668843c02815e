/*
 * Plays music and sounds from table rows found by id or key, and controls the mute and volume of
 * sound groups. One piece of music is tracked at a time: its serial id is kept in musicSerialId,
 * so that starting another by id or key stops it first. Group settings take two ways to storage:
 * the calls by group name can write to the setting store, while those by SettingMusicType go
 * through the SettingProxy. ApplyLaunchSettings reads the store, with the defaults of SettingModel
 * behind it.
 */
#include "GameLogic/Sound/SoundExtension.h"

#include "GameLogic/Proxy/ProxyManager.h"
#include "GameMain/Constant.h"
#include "GameMain/GameModule.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbSound.h"
#include "Platform/Audio/SoundComponent.h"

namespace GameLogic::SoundExtension {
namespace {

constexpr int MusicPriority = 64;

// Ties a sound group to its two fields in SettingModel. Pointers to members let the same table
// read the defaults and write the player's choice.
struct Group {
    std::string_view name;
    // True means muted, although the fields are named after the groups: Mute stores its argument
    // here unchanged.
    bool SettingModel::*mute;
    float SettingModel::*volume;
};

/// By SettingMusicType.
constexpr Group Groups[] = {
    {"Music", &SettingModel::Music, &SettingModel::MusicVolume},
    {"Sound", &SettingModel::Sound, &SettingModel::SoundVolume},
    {"UISound", &SettingModel::UISound, &SettingModel::UISoundVolume},
};

// Empty while no music started here is to be stopped.
PerRun<std::optional<int>> musicSerialId;

const Group& GroupOf(SettingMusicType type) {
    // The enum's value is used as an index without a check, so Groups must keep its order and have
    // a row for each value.
    return Groups[static_cast<int>(type)];
}

const DRSound* FindRow(int id) {
    // Before the tables are loaded nothing is found, and the callers then play nothing instead of
    // failing.
    return TableMgr::IsInit() ? TableMgr::Table().TbSound().GetOrDefault(id) : nullptr;
}

const DRSound* FindRow(std::string_view key) {
    if (!TableMgr::IsInit())
        return nullptr;
    return TableMgr::Table().TbSound().FindFirst([key](const DRSound& row) { return row.AssetKey == key; });
}

std::optional<int> ReplaceMusic(const DRSound* row) {
    // Stops the old music even when there is no new row, so an unknown id or key leaves silence.
    StopMusic();
    return row ? std::optional(PlayMusic(*row)) : std::nullopt;
}

template <class Value>
void SavePlayerChoice(Value SettingModel::*field, Value value) {
    // Without a proxy the choice still applies to the group, but is not stored.
    if (const Ref<SettingProxy> proxy = ProxyManager::SettingProxy()) {
        proxy->Model().*field = value;
        proxy->Save();
    }
}

} // namespace

std::optional<int> PlayMusic(int musicId) {
    return ReplaceMusic(FindRow(musicId));
}

std::optional<int> PlayMusic(std::string_view musicKey) {
    return ReplaceMusic(FindRow(musicKey));
}

int PlayMusic(const DRSound& row) {
    // The id is kept and returned in one step. This overload stops nothing itself, and StopMusic
    // reaches only the id kept last, so music already playing must be stopped first, as
    // ReplaceMusic does.
    return musicSerialId->emplace(GameModule::Sound().PlaySound(
        row.AssetName, row.SoundGroup,
        {.loop = row.Loop, .volume = row.Volume, .fadeInSeconds = FadeVolumeDuration, .priority = MusicPriority}));
}

void StopMusic(float fadeVolumeDuration) {
    // The slot is emptied as the id is taken out, so a second call finds nothing to stop.
    if (const std::optional<int> serialId = std::exchange(*musicSerialId, std::nullopt))
        GameModule::Sound().StopSound(*serialId, fadeVolumeDuration);
}

std::optional<int> PlaySound(int soundId) {
    const DRSound* row = FindRow(soundId);
    return row ? std::optional(PlaySound(*row)) : std::nullopt;
}

std::optional<int> PlaySound(std::string_view soundKey, float pitch) {
    const DRSound* row = FindRow(soundKey);
    return row ? std::optional(PlaySound(*row, pitch)) : std::nullopt;
}

int PlaySound(const DRSound& row, float pitch) {
    // Unlike music, the sound is not remembered here: the caller needs the returned id to stop it
    // through StopSound2.
    return GameModule::Sound().PlaySound(row.AssetName, row.SoundGroup,
                                         {.loop = row.Loop, .volume = row.Volume, .pitch = pitch});
}

void PrepareSound(std::string_view soundKey, AudioDevice::Ahead ahead) {
    if (const DRSound* row = FindRow(soundKey))
        GameModule::Sound().PrepareSound(row->AssetName, ahead);
}

std::optional<int> PlaySoundAsset(std::string_view assetName, std::optional<Owner> bindingEntity) {
    if (assetName.empty())
        return std::nullopt;
    // There is no table row to name a group, so the asset plays in the "Sound" group and follows
    // its mute and volume.
    return GameModule::Sound().PlaySound(assetName, GroupOf(SettingMusicType::Sound).name, {.boundTo = bindingEntity});
}

void StopSound2(int soundSerialId, float fadeVolumeDuration) {
    // A negative id stands for no sound and is ignored.
    if (soundSerialId >= 0)
        GameModule::Sound().StopSound(soundSerialId, fadeVolumeDuration);
}

bool IsMuted(std::string_view soundGroupName) {
    const SoundGroup* group = GameModule::Sound().GetSoundGroup(soundGroupName);
    // A group that does not exist counts as muted, in line with GetVolume, which gives 0 for it.
    return !group || group->mute;
}

void Mute(std::string_view soundGroupName, bool mute, bool isSave) {
    SoundGroup* group = GameModule::Sound().GetSoundGroup(soundGroupName);
    if (!group)
        return;
    group->mute = mute;
    // Callers that pass false change the running group alone, for a passing change or a value that
    // is stored elsewhere.
    if (isSave) {
        GameModule::Setting().SetBool(Constant::Setting::SoundGroupMuted(soundGroupName), mute);
        GameModule::Setting().SaveSoon();
    }
}

float GetVolume(std::string_view soundGroupName) {
    const SoundGroup* group = GameModule::Sound().GetSoundGroup(soundGroupName);
    return group ? group->volume : 0;
}

void SetVolume(std::string_view soundGroupName, float volume, bool isSave) {
    SoundGroup* group = GameModule::Sound().GetSoundGroup(soundGroupName);
    if (!group)
        return;
    group->volume = volume;
    if (isSave) {
        GameModule::Setting().SetFloat(Constant::Setting::SoundGroupVolume(soundGroupName), volume);
        GameModule::Setting().SaveSoon();
    }
}

bool IsMuted(SettingMusicType group) {
    return IsMuted(GroupOf(group).name);
}

void Mute(SettingMusicType group, bool mute) {
    // Not saved by name, as SavePlayerChoice stores the value through the proxy.
    Mute(GroupOf(group).name, mute, false);
    SavePlayerChoice(GroupOf(group).mute, mute);
}

void SetVolume(SettingMusicType group, float volume) {
    SetVolume(GroupOf(group).name, volume, false);
    SavePlayerChoice(GroupOf(group).volume, volume);
}

void ApplyLaunchSettings() {
    // Supplies the value for a key that the store does not hold yet.
    const SettingModel defaults;
    const KeyValueStore& store = GameModule::Setting();
    for (const auto& [name, mute, volume] : Groups) {
        // The value has just been read from the store or the defaults, so writing it back would
        // gain nothing.
        Mute(name, store.GetBool(Constant::Setting::SoundGroupMuted(name), defaults.*mute), false);
        SetVolume(name, store.GetFloat(Constant::Setting::SoundGroupVolume(name), defaults.*volume), false);
    }
}

void TemporaryMuteMusic() {
    // Neither the store nor the SettingModel is touched, so the player's own choice is still there
    // for ResetTemporaryMuteMusic.
    Mute(GroupOf(SettingMusicType::Music).name, true, false);
}

void ResetTemporaryMuteMusic() {
    const Ref<SettingProxy> proxy = ProxyManager::SettingProxy();
    // Goes back to the player's choice, not to plain sound: music the player had muted stays
    // muted. Without a proxy it is unmuted.
    Mute(GroupOf(SettingMusicType::Music).name, proxy && proxy->Model().Music, false);
}

} // namespace GameLogic::SoundExtension
