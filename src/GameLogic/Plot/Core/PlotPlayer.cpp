/*
 * Runs a plot as a chain driven by reports: `Play` gathers the rows, `PlayPlotScene` puts the load
 * off to the next frame, `LoadPlotSceneSuccess` makes and opens the scene, and its report returns
 * through `OnPlotSceneFinished` to `PlayNextPlotScene` until the rows run out. A scene that cannot
 * be loaded moves the plot on by the same path. `_currentIndex` and `_plotSceneInLoading` keep the
 * place in the chain; the row being played is one static shared by all players.
 */
#include "GameLogic/Plot/Core/PlotPlayer.h"

#include "GameLogic/Plot/Core/PlotExtension.h"
#include "GameLogic/Plot/Core/PlotSceneBase.h"
#include "GameProto/GenConfig/TbPlot.h"
#include "GameProto/GenConfig/TbPlotScene.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/PerRun.h"
#include "Platform/Render/WarmUp.h"
#include "Platform/Scene/Templates.h"
#include "Platform/Ui/Image.h"

namespace GameLogic {
namespace {

PerRun<const DRPlotScene*> currentPlayingPlotScene;

} // namespace

const DRPlotScene* PlotPlayer::CurrentPlayingPlotScene() {
    return *currentPlayingPlotScene;
}

void PlotPlayer::Describe(Fields& fields) {
    fields("PlotContent", _plotContent)("BlackMask", _blackMask);
    fields("FadeInDuration", _fadeInDuration)("FadeOutDuration", _fadeOutDuration);
}

void PlotPlayer::OnDestroy() {
    // A player that has finished or was stopped has already cleared the shared row; clearing it
    // regardless could wipe the row of another player.
    if (_playing)
        *currentPlayingPlotScene = nullptr;
}

void PlotPlayer::DecodeSoon(const DRPlotScene& scene) {
    WarmUp::DecodeSoonSpritesOf(scene.Res);
    // And what its fields show, which no sprite of the template names.
    WarmUp::DecodeSoonPictures(PlotSceneBase::FirstPicturesOf(scene.Res));
}

void PlotPlayer::Play(const DRPlot& plot) {
    // An earlier plot may still be waiting for its load, which would otherwise put an old row's
    // scene into the new plot.
    _load.Cancel();
    _plotSceneInLoading = false;
    _currentIndex = 0;
    _currentPlotScene = nullptr;
    CleanExistContent();
    _plotScenesData = PlotExtension::GetPlotScenes(plot);
    _playing = true;
    if (_plotScenesData.empty())
        return PlotFinished();
    if (_plotListener)
        _plotListener->OnPlotStart(*_plotScenesData.front());
    PlayPlotScene();
}

void PlotPlayer::PlayPlotScene() {
    if (_plotSceneInLoading || _currentIndex >= static_cast<int>(_plotScenesData.size()))
        return;
    _plotSceneInLoading = true;
    const DRPlotScene* row = _plotScenesData[_currentIndex];
    // Scene templates load in a later frame, as an asset would arrive; their pictures are decoded meanwhile.
    DecodeSoon(*row);
    _load = Timer::NextFrame(this, [this, row] {
        if (Templates::Exists(row->Res))
            return LoadPlotSceneSuccess(row->Res, *row);
        Log::Error("PlotPlayer: Load plot scene '{}' failure, error message '{}'.", row->Res, "no such template");
        // With three rows and no template for the first, the index goes from 0 to 1, the listener
        // hears of the second row, and that one loads a frame later.
        _plotSceneInLoading = false;
        PlayNextPlotScene();
    });
}

void PlotPlayer::LoadPlotSceneSuccess(const std::string& templateName, const DRPlotScene& row) {
    // Cleared before the new scene can report, because `OnPlotSceneFinished` ignores reports while
    // a load is pending.
    _plotSceneInLoading = false;
    *currentPlayingPlotScene = &row;
    // The scene shown so far is let go before anything destroys it.
    if (const Ref<PlotSceneBase> previous = std::exchange(_currentPlotScene, nullptr))
        previous->SetCallback(nullptr);
    if (!row.CoverPrevious)
        CleanExistContent();

    Ref<Node> instance;
    try {
        instance = Templates::Instantiate(templateName, _plotContent);
    } catch (const std::exception& error) {
        Log::Error("PlotPlayer: Load plot scene '{}' failure, error message '{}'.", templateName, error.what());
        return PlayNextPlotScene();
    }
    instance->SetAsLastSibling();
    const Ref<PlotSceneBase> scene = instance->GetComponent<PlotSceneBase>();
    if (!scene) {
        Log::Error("PlotPlayer: the plot scene '{}' has no PlotSceneBase on its root; it is skipped.", templateName);
        // Removed here, since a next scene that covers the previous one would not clear it away.
        instance->DestroyImmediate();
        return PlayNextPlotScene();
    }
    _currentReported = false;
    _currentPlotScene = scene;
    scene->OnOpen();
    // A report kept from OnOpen arrives inside SetCallback, and may already move the plot on.
    const int index = _currentIndex;
    scene->SetCallback(this);
    // A kept report has moved the index, say from 0 to 1, or a listener has destroyed the scene:
    // either way it must not start.
    if (scene && index == _currentIndex)
        scene->Play();
}

void PlotPlayer::OnPlotSceneFinished() {
    // The flag is set only by a report that passes the first two tests, and stays set until the
    // next scene has been made.
    if (!_playing || _plotSceneInLoading || std::exchange(_currentReported, true))
        return;
    PlayNextPlotScene();
}

void PlotPlayer::PlayNextPlotScene() {
    ++_currentIndex;
    if (_currentIndex >= static_cast<int>(_plotScenesData.size()))
        return PlotFinished();
    if (_plotListener)
        _plotListener->OnPlotSceneChange(*_plotScenesData[_currentIndex]);
    PlayPlotScene();
}

void PlotPlayer::PlotFinished() {
    // The state is cleared before the listener is told, so that `IsPlaying` is already false
    // inside `OnPlotEnd`. The last scene is left in place; `Stop` or the next `Play` removes it.
    _playing = false;
    *currentPlayingPlotScene = nullptr;
    if (_plotListener)
        _plotListener->OnPlotEnd();
}

void PlotPlayer::Stop() {
    _load.Cancel();
    _plotSceneInLoading = false;
    if (std::exchange(_playing, false))
        *currentPlayingPlotScene = nullptr;
    _currentPlotScene = nullptr;
    CleanExistContent();
}

void PlotPlayer::CleanExistContent() {
    if (!_plotContent)
        return;
    for (const Ref<PlotSceneBase>& scene : _plotContent->GetComponentsInChildren<PlotSceneBase>()) {
        // Closing one scene may destroy another of the list, hence the test of each reference.
        if (scene)
            scene->OnClose();
    }
    for (const Ref<Node>& child : _plotContent->Children()) {
        if (child)
            child->DestroyImmediate();
    }
}

REGISTER_COMPONENT(PlotPlayer);

} // namespace GameLogic
