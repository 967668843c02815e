#pragma once

#include "Platform/Core/PerRun.h"
#include "Platform/Core/Signal.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace Platform {

struct EngineOptions {
    /// Where everything that outlasts a run is kept.
    std::filesystem::path dataFolder;
    /// Where the assets are. A file of a later folder replaces the same file of an earlier one.
    std::vector<std::filesystem::path> assetFolders;
    /// Fixes the random generators.
    std::optional<std::uint64_t> seed;
    /// Fixes the wall clock: Unix seconds at the first frame. Without it the device's clock is read.
    std::optional<std::int64_t> wallClock;
};

/// The steps of a frame, in order.
enum class Phase {
    Input,       ///< Pointer and key events are delivered.
    Network,     ///< Sockets and transfers are polled.
    FixedUpdate, ///< With `Physics`, once for each `Time::FixedDelta` that has passed.
    Physics,
    Update,
    Tasks, ///< Timers fire and coroutines resume.
    Tweens,
    Animation,
    LateUpdate,
    Destroy, ///< Deferred destruction takes effect.
    Layout,
    Render, ///< Only in frames that are drawn.
    EndOfFrame,
    Release, ///< The memory of what was destroyed is freed.
    Count
};

/// One run of the application; there is one at a time. A host or a test owns it and calls `Step`. Its destruction
/// ends the run: `Quitting`, then `TearingDown`, then every `PerRun` value goes.
class Engine {
public:
    explicit Engine(EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;

    /// Runs one frame that took `realSeconds`. Game time advances by a tenth of a second at most.
    void Step(float realSeconds, bool draw = false);

    /// The application goes to the background, or comes back.
    void SetPaused(bool paused);

    static const EngineOptions& Options();
    static const std::filesystem::path& DataFolder() { return Options().dataFolder; }

    /// Where the engine's own systems hook in, usually from the constructor of their `PerRun` state.
    static Signal<>& On(Phase phase);

    static bool IsPaused();
    static Signal<bool>& PauseChanged();
    static Signal<>& LowMemory();

    /// Asks the host to end the run after this frame.
    static void RequestQuit();
    static bool IsQuitRequested();

    /// The run is about to end and everything still works: the moment to save.
    static Signal<>& Quitting();

    /// Scenes and coroutines are destroyed here, while all `PerRun` values still stand.
    static Signal<>& TearingDown();
    static bool IsTearingDown();
};

} // namespace Platform
