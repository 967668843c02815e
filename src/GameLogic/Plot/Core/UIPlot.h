#pragma once

#include "GameLogic/Data/UIPlotOpenData.h"
#include "GameLogic/Framework/Forms/UGuiForm.h"
#include "GameLogic/Plot/Core/IPlotListener.h"

namespace GameLogic {

class PlotPlayer;

/// Form 750: plays the plot of its `UIPlotOpenData` full screen, with the plot's music, and fades out at its end.
///
/// Every close sends `PlotPlayFinish` with the plot id at once. One frame later, and only when the plot ended or
/// could not be played (an id of 0 or one without a row or scenes), the end action runs: a caller never hangs.
///
///     UIExtension::OpenUIForm(EUIFormType::UIPlot, UIPlotOpenData{plotId, [] { GoOn(); }});
class UIPlot : public UGuiForm, public IPlotListener {
public:
    /// Tells the framework what to prepare ahead of an opening: the decoding of a plot's first scene. Once a run, from
    /// the list of registrations (`Data/Wiring.h`).
    static void RegisterAhead();

    /// The row id of the scene that started last; kept after the plot.
    static int PlotSceneId();

    Ref<PlotPlayer> Player() const { return _player; }

    void Close(bool ignoreFade = true) override;

    void OnPlotStart(const GameConfig::DRPlotScene& scene) override;
    void OnPlotSceneChange(const GameConfig::DRPlotScene& scene) override;
    void OnPlotEnd() override;

    /// Fields: Player, and those of `UGuiForm`.
    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;
    void OnClose(bool isShutdown, const UserData& userData) override;
    void OnClosed() override;

private:
    void PlayPlot();
    void StartSceneMusic(int musicId);

    Ref<PlotPlayer> _player;
    struct Shown {
        UIPlotOpenData data;
        bool hasData = false;
        /// The plot has ended, or cannot play: its end action is due at the close.
        bool isPlotEndClose = false;
        /// The music that the plot turned off, to play again at its end; 0 for none.
        int originalPlayingMusicID = 0;
        /// The music of the scene, or -1.
        int playingMusicId = -1;
    };
    PerOpening<Shown> _shown{this};
};

} // namespace GameLogic
