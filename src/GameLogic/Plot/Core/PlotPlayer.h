#pragma once

#include "GameBase/Namespaces.h"
#include "GameLogic/Plot/Core/IPlotListener.h"
#include "Platform/Scene/Component.h"

namespace Platform {
class RawImage;
}

namespace GameConfig {
struct DRPlot;
struct DRPlotScene;
} // namespace GameConfig

namespace GameLogic {

class PlotSceneBase;

/// Plays one plot: loads its scenes in turn under `PlotContent`, listens to each, and moves on when it reports its
/// end. Each shown scene advances the plot once, however often it reports.
class PlotPlayer : public Component, public IPlotSceneListener {
public:
    /// The row of the scene made last; null once the plot has finished.
    static const GameConfig::DRPlotScene* CurrentPlayingPlotScene();

    /// Starts decoding what a scene shows as it loads, on other threads: its template's sprites and pictures, and what
    /// its fields show, such as a talk's heads. Playing a scene does this in the frame before it loads.
    static void DecodeSoon(const GameConfig::DRPlotScene& scene);

    void SetListener(IPlotListener* listener) { _plotListener = listener; }
    void Play(const GameConfig::DRPlot& plot);
    /// Closes every scene and destroys them at once.
    void CleanExistContent();
    /// Drops the plot without telling the listener, as when the form is closed from outside.
    void Stop();
    void OnPlotSceneFinished() override;

    Ref<Node> PlotContent() const { return _plotContent; }
    Ref<PlotSceneBase> CurrentPlotScene() const { return _currentPlotScene; }
    /// Whether the plot is between its start and its end.
    bool IsPlaying() const { return _playing; }

    /// Fields: PlotContent, BlackMask, FadeInDuration, FadeOutDuration.
    void Describe(Fields& fields) override;

protected:
    void OnDestroy() override;

private:
    void PlayPlotScene();
    void LoadPlotSceneSuccess(const std::string& templateName, const GameConfig::DRPlotScene& row);
    void PlayNextPlotScene();
    void PlotFinished();

    Ref<Node> _plotContent;
    Ref<Platform::RawImage> _blackMask;
    float _fadeInDuration = 0.5f;
    float _fadeOutDuration = 0.5f;

    int _currentIndex = 0;
    std::vector<const GameConfig::DRPlotScene*> _plotScenesData;
    Ref<PlotSceneBase> _currentPlotScene;
    bool _plotSceneInLoading = false;
    /// The scene on screen has already had its one report.
    bool _currentReported = false;
    bool _playing = false;
    IPlotListener* _plotListener = nullptr;
    Timer _load;
};

} // namespace GameLogic
