#pragma once

#include "Platform/Host/GlWindow.h"
#include "Platform/Render/GpuTextures.h"
#include "playtest/Player.h"

namespace Bench {

using namespace GameLogic;

/// What one drawn frame cost.
struct FrameCost {
    double wholeMs = 0;
    /// Processor time of the game's own work: all but what it hands to the graphics driver.
    double ownMs = 0;
    /// Where the whole went: the engine's phases but drawing, listing what the screen shows, handing the lists to the
    /// driver, and the swap with `glFinish`, in which the rasteriser draws.
    double updateMs = 0;
    double listMs = 0;
    double submitMs = 0;
    double swapMs = 0;
    /// Of the handing over: this thread's processor time, which waiting leaves out, and what it did beside drawing.
    double submitCpuMs = 0;
    DrawingWork drawing;
    std::size_t drawCalls = 0;
    /// When the frame began, on the shared clock, and the forms that were open at its end.
    double startMs = 0;
    std::vector<std::string> forms;
};

/// The game with sound and a window's drawing path, and short cuts from one screen to another.
class Tour final : GraphicsSource {
public:
    explicit Tour(const std::filesystem::path& dataFolder);

    /// Only every so many frames are drawn; 0 draws none.
    int drawEvery = 1;
    /// Called after each drawn frame.
    std::function<void(const FrameCost&)> onFrame;

    Playtest::Player& Hand() { return _player; }
    std::span<const DriverState> StatesDrawn() { return _window.Graphics().StatesDrawn(); }

    /// From an empty data folder through the welcome.
    void FirstStart();
    void AwaitHome();
    /// From home until the board can be played.
    void EnterLevel(int level);
    /// A bot plays until `isEnough`, or until the level is decided. False when it has lost.
    bool Play(const std::function<bool()>& isEnough = {});
    /// Through the last painting and what is shown for a win.
    void WatchWin();
    void LeaveLevel();
    void CloseDialogs();

private:
    Gpu& Graphics() override { return _window.Graphics(); }
    void RunFrame(Engine& engine);
    void Draw();

    GlWindow _window;
    Playtest::Player _player;
    Lifetime _running;
    FrameStats _stats;
    double _driverCpuMs = 0;
    double _listMs = 0;
    double _submitMs = 0;
    DrawingWork _drawing;
    bool _held = false;
};

} // namespace Bench
