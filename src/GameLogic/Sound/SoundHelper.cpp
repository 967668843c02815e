/*
 * Puts a short repeat guard in front of sounds played by key, and keeps the music state: a current
 * id and a stack of ids to go back to. Sounds by key pass CheckInterval before they reach
 * SoundExtension; sounds by id go straight there. Music changes end in PlayMusic, which records
 * the id when asked. OpenPlayerSound and ClosePlayerSound form a pair: the first pushes the
 * current id, the second pops it.
 */
#include "GameLogic/Sound/SoundHelper.h"

#include "GameBase/Utils.h"
#include "GameLogic/Data/TableConfigHelper.h"
#include "GameLogic/Sound/SoundExtension.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbScene.h"
#include "GameProto/GenConfig/TbSound.h"
#include "Platform/Core/PerRun.h"
#include "Platform/Scene/Scene.h"

namespace GameLogic::SoundHelper {
namespace {

constexpr int64_t RepeatGuardMilliseconds = 50;
constexpr float StopFadeSeconds = 0.1f;
constexpr int DefaultMapMusicId = 101;
constexpr int MergeScaleSteps = 8;

constexpr std::pair<int, Effect> ToolSounds[] = {
    {100101, {"audio_tool_coil"}},
    {100201, {"audio_tool_clear"}},
    {100301, {"audio_tool_hammer"}},
    {100701, {"audio_tool_refresh"}},
};

struct State {
    int64_t lastSoundTime = 0;
    std::string lastSoundName;
    int currentMusicId = 0;
    std::vector<int> musicIdStack;
};
PerRun<State> state;

// Compares with the recorded id, not with what is heard: after PlayMusic with cacheMusicId false,
// the earlier id still counts as current.
void SwitchUnlessCurrent(int id) {
    if (id != state->currentMusicId)
        SwitchCurrentMusic(id);
}

std::optional<int> MusicOfActiveScene() {
    if (!TableMgr::IsInit())
        return std::nullopt;
    const DRScene* scene = TableMgr::Table().TbScene().FindFirst(
        [](const DRScene& row) { return Utils::EnumToString(row.ScentType) == Scene::Name(); });
    // Without a matching scene row, the first row of the sound table stands in.
    if (scene)
        return scene->BackgroundMusicId;
    const std::vector<DRSound>& sounds = TableMgr::Table().TbSound().DataList();
    return sounds.empty() ? std::nullopt : std::optional(sounds.front().Id);
}

} // namespace

void Effect::Prepare() const {
    SoundExtension::PrepareSound(key);
}

void Effect::PrepareLater() const {
    SoundExtension::PrepareSound(key, AudioDevice::Ahead::Later);
}

void PrepareHomeSounds() {
    for (const Effect& effect : {PlayDialogPopupSound, PlayIconClick})
        effect.Prepare();
}

void PrepareLevelSounds() {
    for (const Effect& effect :
         {ClickScrewEffect, ClickScrewNotEffect, RopeFireEffect, OrderEnterEffect, OrderDownEffect, CompleteOrderEffect,
          TempFireToOrderEffect, TempFireToOrderdDownEffect, TempOrderDownEffect, TempOrderWarningEffect,
          PaintingEffect})
        effect.PrepareLater();
}

int PlaySound(std::string_view soundKey, float pitch) {
    return CheckInterval(soundKey) ? SoundExtension::PlaySound(soundKey, pitch).value_or(NoSound) : NoSound;
}

void PlaySound(int soundId) {
    SoundExtension::PlaySound(soundId);
}

void StopSound(int serialId) {
    SoundExtension::StopSound2(serialId, StopFadeSeconds);
}

// Only the last name is kept, so A, B, A within 50 ms all pass. A refused call leaves the time
// alone: of calls for A at 0, 30 and 60 ms, the first and third pass.
bool CheckInterval(std::string_view name) {
    const int64_t now = TimeUtils::GetTimeStamp(false);
    // The distance, because the player can set the clock back.
    if (name == state->lastSoundName && std::abs(now - state->lastSoundTime) <= RepeatGuardMilliseconds)
        return false;
    state->lastSoundTime = now;
    state->lastSoundName = name;
    return true;
}

void PlayToolSound(int levelToolType) {
    for (const auto& [tool, play] : ToolSounds) {
        if (tool == levelToolType)
            play();
    }
}

void PlayAudioMerge(int level) {
    // Level 2 gives audio_merge_scale_1 and level 9 gives audio_merge_scale_8; level 12 is capped
    // at 8 too.
    PlaySound(level <= 1 ? "audio_merge" : fmt::format("audio_merge_scale_{}", std::min(level - 1, MergeScaleSteps)));
}

void PlayMusic(int musicId, bool cacheMusicId) {
    if (cacheMusicId)
        state->currentMusicId = musicId;
    SoundExtension::PlayMusic(musicId);
}

void SwitchCurrentMusic(int id) {
    PlayMusic(id, true);
}

void PlayMapMusic() {
    const DRScene* scene = TableMgr::IsInit() ? TableConfigHelper::GetSceneByType(ESceneType::ScrewScene) : nullptr;
    SwitchCurrentMusic(scene ? scene->BackgroundMusicId : DefaultMapMusicId);
}

int CurrentPlayingMusicID() {
    return state->currentMusicId;
}

void SetCurrentPlayingMusicID(int id) {
    state->currentMusicId = id;
}

void ClearCurrentMusicId() {
    state->currentMusicId = 0;
}

void OpenPlayerSound(int id) {
    // Pushed even when the music stays the same, so that the pop in ClosePlayerSound finds its own
    // entry and not that of an outer screen.
    PushPlayMusicIDStack(state->currentMusicId);
    SwitchUnlessCurrent(id);
}

void ClosePlayerSound() {
    // Both -1 from an empty stack and a pushed 0, which means no current music, leave the music as
    // it is.
    if (const int id = PopPlayMusicIDStack(); id > 0)
        SwitchUnlessCurrent(id);
}

void PushPlayMusicIDStack(int id) {
    state->musicIdStack.push_back(id);
}

void PushPlayMusicIDStack(std::vector<int> ids, bool positiveSequence) {
    // The ids are a copy, so the caller's list keeps its order. With 1, 2, 3 the next pop gives 3,
    // or 1 when reversed.
    if (!positiveSequence)
        std::ranges::reverse(ids);
    std::ranges::copy(ids, std::back_inserter(state->musicIdStack));
}

int PopPlayMusicIDStack() {
    if (state->musicIdStack.empty())
        return -1;
    const int id = state->musicIdStack.back();
    state->musicIdStack.pop_back();
    return id;
}

void ClearPlayMusicIDStack() {
    state->musicIdStack.clear();
    // Goes past SwitchUnlessCurrent, so the scene's music starts again even when it is already
    // current.
    if (const std::optional<int> id = MusicOfActiveScene())
        SwitchCurrentMusic(*id);
}

} // namespace GameLogic::SoundHelper
