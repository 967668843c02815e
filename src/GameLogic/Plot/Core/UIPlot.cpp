/*
 * Ties a full-screen form to a `PlotPlayer` and looks after the music, the records and the
 * caller's end action. `OnOpen` checks the plot and starts the player, whose callbacks switch the
 * music and finally close the form; `OnClosed` then destroys the scenes, restores the music and
 * queues the end action. `_shown` holds what these steps share, and `isPlotEndClose` must be set
 * before `Close` for the end action to run.
 */
#include "GameLogic/Plot/Core/UIPlot.h"

#include "GameBase/MainThreadDispatcher.h"
#include "GameLogic/Analytics/VemtRecord.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Manager/SceneTransition.h"
#include "GameLogic/Plot/Core/PlotExtension.h"
#include "GameLogic/Plot/Core/PlotPlayer.h"
#include "GameLogic/Plot/TalkV2/PlotTalkV2.h"
#include "GameLogic/Screw/UI/UIScrewPaintMini.h"
#include "GameLogic/Sound/SoundExtension.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameMain/Constant.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbPlot.h"
#include "GameProto/GenConfig/TbPlotScene.h"
#include "Platform/Animation/Sequence.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/PerRun.h"

namespace GameLogic {
namespace {

PerRun<int> plotSceneId;

constexpr float MusicFadeSeconds = 1;

/// The first scene loads two frames after the plot is asked for: in the frame after the form opens.
void DecodeFirstScene(const UserData& userData) {
    const UIPlotOpenData* data = DataAs<UIPlotOpenData>(userData);
    // A decoder runs ahead of the opening, when the tables may not be loaded yet; it then does
    // nothing, and the scene is decoded when it is played.
    const DRPlot* plot = data && TableMgr::IsInit() ? TableMgr::Table().TbPlot().GetOrDefault(data->PlotId) : nullptr;
    if (!plot)
        return;
    if (const std::vector<const DRPlotScene*> scenes = PlotExtension::GetPlotScenes(*plot); !scenes.empty())
        PlotPlayer::DecodeSoon(*scenes.front());
}

} // namespace

void UIPlot::RegisterAhead() {
    UIExtension::RegisterOpeningDecoder(EUIFormType::UIPlot, &DecodeFirstScene);
}

int UIPlot::PlotSceneId() {
    return *plotSceneId;
}

void UIPlot::Describe(Fields& fields) {
    UGuiForm::Describe(fields);
    fields("Player", _player);
}

void UIPlot::OnOpen(const UserData& userData) {
    const UIPlotOpenData* data = DataAs<UIPlotOpenData>(userData);
    // `hasData` stays false on this path, so `OnClosed` sends an id of 0 and has no end action to
    // run.
    if (!data)
        return Close(true);
    _shown->hasData = true;
    _shown->data = *data;
    UGuiForm::OnOpen(userData);
    // The base class may have closed the form while opening it, and a plot must not start in a
    // closed form.
    if (!IsOpen())
        return;
    if (!TableMgr::Table().TbPlot().GetOrDefault(_shown->data.PlotId)) {
        // Copied because the log line comes after `Close` and should not depend on what that
        // leaves in `_shown`.
        const int plotId = _shown->data.PlotId;
        _shown->isPlotEndClose = true;
        Close(true);
        Log::Error("Plot {} Not Exist!", plotId);
        return;
    }
    // Must precede `PlayPlot`, since the player calls `OnPlotStart` from inside `Play`.
    _player->SetListener(this);
    // Before the plot starts: its first scene may ask for a painting while it opens.
    GameEvent::AddEventListener(Events::ScrewPaintMiniEvent, Opening(),
                                [](int step, const Events::Action& start, const Events::PaintMiniEndAction& end) {
                                    UIScrewPaintMini::ShowPaintMini(PlotSceneId(), step, start, end);
                                });
    PlayPlot();
}

void UIPlot::PlayPlot() {
    const DRPlot* plot = TableMgr::Table().TbPlot().GetOrDefault(_shown->data.PlotId);
    // A plot without scenes is turned away here, so it ends with an immediate close instead of the
    // fade that `OnPlotEnd` asks for.
    if (!plot || PlotExtension::GetPlotScenes(*plot).empty()) {
        Log::Error("Plot {} not exist, or it's plot scenes not exist", _shown->data.PlotId);
        _shown->isPlotEndClose = true;
        return Close(true);
    }
    if (plot->TurnOffMusic) {
        SoundExtension::StopMusic(0);
        _shown->originalPlayingMusicID = SoundHelper::CurrentPlayingMusicID();
    }
    _player->Play(*plot);
}

void UIPlot::StartSceneMusic(int musicId) {
    SoundHelper::PlayMusic(musicId, false);
    _shown->playingMusicId = musicId;
}

void UIPlot::OnPlotStart(const DRPlotScene& scene) {
    *plotSceneId = scene.Id;
    VemtRecord::Record_plot_start(scene.Id);
    if (scene.MusicID > 0)
        StartSceneMusic(scene.MusicID);
}

void UIPlot::OnPlotSceneChange(const DRPlotScene& scene) {
    *plotSceneId = scene.Id;
    VemtRecord::Record_plot_start(scene.Id);
    // Music runs on across scenes that share an id. With ids 12, 12 and 0, the first scene starts
    // 12, the second leaves it playing, and the third sets `playingMusicId` to -1 and takes the
    // branch below. A third scene with 15 would start that instead.
    if (scene.MusicID >= 1 && scene.MusicID != _shown->playingMusicId) {
        StartSceneMusic(scene.MusicID);
    } else if (scene.MusicID < 1 && _shown->playingMusicId > 0) {
        _shown->playingMusicId = -1;
        // An id above 0 means that the plot silenced the game's music, so the scene's music fades
        // into silence; otherwise the current music is played again.
        if (_shown->originalPlayingMusicID > 0) {
            SoundExtension::StopMusic(MusicFadeSeconds);
        } else {
            SoundHelper::PlayMusic(SoundHelper::CurrentPlayingMusicID(), false);
            _shown->originalPlayingMusicID = 0;
        }
    }
}

void UIPlot::OnPlotEnd() {
    VemtRecord::Record_plot_finish(_shown->data.PlotId);
    // `OnClosed` reads this to tell a plot that ran to its end from a form closed early.
    _shown->isPlotEndClose = true;
    Close(false);
    if (_shown->playingMusicId > 0) {
        SoundExtension::StopMusic(MusicFadeSeconds);
        _shown->playingMusicId = -1;
    }
    // The last scene stays on screen during the fade: its timeline must not run on, nor its talk stay up.
    if (const Ref<Platform::SequenceDirector> director = GetComponentInChildren<Platform::SequenceDirector>())
        director->Stop();
    if (const Ref<PlotTalkV2> talk = GetComponentInChildren<PlotTalkV2>()) {
        // Only the content is hidden when it can be found, even if inactive; otherwise the whole
        // talk goes.
        const Ref<Node> content = talk->GetNode().FindDescendant("TalkV2Content", Inactive::Include);
        (content ? *content : talk->GetNode()).SetActive(false);
    }
}

void UIPlot::Close(bool ignoreFade) {
    // The fade is the form's canvas group, which every opening sets opaque again.
    UGuiForm::Close(ignoreFade);
}

void UIPlot::OnClose(bool isShutdown, const UserData& userData) {
    UGuiForm::OnClose(isShutdown, userData);
    if (!isShutdown && SceneTransition::IsMergeScene())
        UiMgr::BlockUIMainWaitSecond();
}

void UIPlot::OnClosed() {
    UGuiForm::OnClosed();
    // The scenes are destroyed only now because the last one has to stay visible through the fade.
    // `Stop` does not call the listener, so `OnPlotEnd` is not entered again.
    if (_player)
        _player->Stop();
    if (_shown->originalPlayingMusicID != 0)
        SoundHelper::PlayMusic(_shown->originalPlayingMusicID, false);
    // Taken together now: the form may be opened again for another plot before the queued step runs.
    const int plotId = _shown->hasData ? _shown->data.PlotId : 0;
    // The action is moved out of the data, so one opening can run it once at most. A form closed
    // before the plot ended yields null, and the caller's action is then not run.
    std::function<void()> endAction =
        _shown->isPlotEndClose && _shown->hasData ? std::exchange(_shown->data.OnEndAction, nullptr) : nullptr;
    // The step holds its own id and action and does not touch the form. The action runs before the
    // plot is unloaded.
    MainThreadDispatcher::Enqueue([plotId, endAction = std::move(endAction)] {
        if (endAction)
            endAction();
        ResourceHelper::UnloadPlot(plotId);
    });
    GameEvent::Send(Events::PlotPlayFinish, plotId);
}

REGISTER_COMPONENT(UIPlot);

} // namespace GameLogic
