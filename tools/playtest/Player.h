#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Core/Engine.h"
#include "Platform/Host/OffscreenHost.h"
#include "Platform/Scene/Node.h"

#include <mutex>

namespace Playtest {

using namespace GameLogic;

/// The real game under a stepped clock, and a hand that plays it through the same input as a window's. Anything that
/// goes wrong throws: a fault that the frame loop caught, a text without a translation, a wait that never ends.
class Player {
public:
    static constexpr float FrameSeconds = 1.0f / 60;
    /// How long, in game time, the player waits for something to appear.
    static constexpr float Patience = 20;

    struct Options {
        /// A fresh one, removed afterwards, when empty.
        std::filesystem::path dataFolder;
        std::uint64_t seed = 1;
        /// Wednesday 2025-01-15, 12:00 UTC.
        std::int64_t wallClock = 1736942400;
        int width = 540;
        int height = 960;
        /// Runs each frame in place of a plain, undrawn step.
        std::function<void(Engine&)> runFrame;
    };

    /// Starts the game.
    explicit Player(Options options);
    ~Player();

    /// Quits and starts again on the same data folder; the wall clock goes on. `meanwhile` runs in between.
    void Restart(const std::function<void(Options&)>& meanwhile = {});
    void Quit();

    void Step(int frames = 1);
    void Wait(float seconds);

    /// Steps until `obstacle` answers the empty text; throws its last answer when that takes too long.
    void WaitWhile(const std::function<std::string()>& obstacle, float patience = Patience);

    /// The active node that a loose path names: each name lies at any depth under the one before, "(Clone)" may be
    /// left out, and "Name#2" is the second such node. Empty when there is none.
    static Ref<Node> Find(std::string_view path);

    /// Waits until the node is there, stands still and would get a tap on its centre.
    Ref<Node> WaitUntilTappable(std::string_view path);
    void Tap(std::string_view path);
    /// Taps the first of these that is there, at once, whether or not it would get the tap. False when none is. With
    /// `whenTaken`, only one that would get the tap now counts, as a player waits for a dialog to arrive before
    /// tapping.
    bool PressFirst(std::span<const std::string_view> paths, bool whenTaken = false);

    /// Points are design pixels from the screen's lower left.
    void TapAt(Vec2 point);
    /// A finger that comes down on the point and stays there until `Release`, wherever it was pressed.
    void PressAt(Vec2 point);
    void Release();
    /// Two clicks on the point `milliseconds` apart in real time, as a player's double click: meanwhile the frames
    /// come at the display's rate in real time, and the save's commits are not waited for, so that a reply comes in
    /// the first frame that finds its commit done by the writer, as in the game.
    void DoubleClickAt(Vec2 point, int milliseconds);
    void Drag(Vec2 from, Vec2 to, float seconds);

    /// The times that the game has asked the device to vibrate since the last call. The player's device has a motor
    /// that keeps count; a desktop's has none.
    int TakeBuzzes() { return std::exchange(_buzzes, 0); }
    /// The lines that the log has had at `Error` or above since the last call, over restarts too. Bad outside input
    /// is logged so by design; in play that has none, such a line is a fault that the frame loop did not see.
    std::vector<std::string> TakeLoggedErrors();

    /// The floating bubble's flights that the bots have seen while they played, over restarts too.
    int BubbleFlights() const { return _bubbleFlights; }
    void AddBubbleFlights(int flights) { _bubbleFlights += flights; }

    Engine& TheEngine() { return *_engine; }
    OffscreenHost& Host() { return *_host; }
    const std::filesystem::path& DataFolder() const { return _options.dataFolder; }

private:
    void Start();

    Options _options;
    bool _ownsDataFolder;
    std::optional<OffscreenHost> _host;
    std::optional<Engine> _engine;
    int _buzzes = 0;
    std::optional<Vec2> _pressedAt;
    int _bubbleFlights = 0;
    std::mutex _loggedErrorsLock;
    std::vector<std::string> _loggedErrors;
};

} // namespace Playtest
