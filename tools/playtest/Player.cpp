/*
 * Runs the game frame by frame and turns gestures into pointer input. Each gesture feeds its input
 * and then calls Step, the one place where frames run, and where a caught fault or a missing text
 * becomes an exception. Waiting is polling: WaitWhile asks a question between steps, and
 * WaitUntilTappable builds on it with the path search. A restart destroys the engine and makes
 * another from the options, which carry seed, clock and folder across, while the host stays unless
 * the screen's size changes.
 */
#include "playtest/Player.h"

#include "GameLogic/LocalServer/NetworkRedrector.h"
#include "GameLogic/Manager/VibrateManager.h"
#include "GameLogic/Procedure/GameEntry.h"
#include "GameMain/Constant.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Strings.h"
#include "Platform/Core/Time.h"
#include "Platform/Host/DataFolder.h"
#include "Platform/Host/Input.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Text/Localization.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/EventSystem.h"

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

namespace Playtest {
namespace {

/// Real seconds that one frame may take before the game counts as hung.
constexpr unsigned WatchdogSeconds = 120;

// A signal handler may interrupt anything, even an allocation, so it keeps to `write` and `abort`,
// which are allowed there; formatting or logging could deadlock.
void OnWatchdog(int) {
    constexpr std::string_view Message = "The game hangs: a frame did not end.\n";
    [[maybe_unused]] const auto written = write(STDERR_FILENO, Message.data(), Message.size());
    std::abort();
}

// `mkdtemp` writes the name it chose over the X's in place, so `pattern` is the real folder
// afterwards.
std::filesystem::path MakeDataFolder() {
    std::string pattern = std::filesystem::temp_directory_path() / "quill-hollow-play-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw Error("Cannot make {}", pattern);
    return pattern;
}

void ThrowFaults() {
    if (const auto faults = TakeFaults(); !faults.empty())
        throw Error("{}", fmt::join(faults, "\n"));
}

// Walks depth first, a parent before its children, and that order is what "#2" counts in. An
// inactive node hides its whole subtree. Matches are searched further, so a node inside another of
// the same name is found too.
void CollectNamed(const Node& parent, std::string_view name, std::vector<Ref<Node>>& found) {
    for (const auto& child : parent.ChildList()) {
        if (!child->ActiveSelf())
            continue;
        const std::string_view own = child->Name();
        // "Item" matches "Item" and "Item(Clone)", but not "Items".
        if (own.starts_with(name) && (own.size() == name.size() || own.substr(name.size()) == "(Clone)"))
            found.push_back(*child);
        CollectNamed(*child, name, found);
    }
}

// A candidate without the rest of the path under it is passed over for the next, so "Row/Buy"
// finds the first Row that has a Buy, not merely the first Row.
Ref<Node> FindUnder(const Node& parent, std::span<const std::string_view> path) {
    const auto parts = Split(path.front(), '#');
    std::vector<Ref<Node>> candidates;
    CollectNamed(parent, parts[0], candidates);
    if (parts.size() > 1) {
        // "#1" becomes index 0. "#0" or a suffix that is no number wraps round to the largest
        // index, which fails the bound below, so nothing is found.
        const std::size_t index = ParseNumber<std::size_t>(parts[1]).value_or(0) - 1;
        candidates = index < candidates.size() ? std::vector{candidates[index]} : std::vector<Ref<Node>>();
    }
    for (const Ref<Node>& candidate : candidates) {
        if (const Ref<Node> found = path.size() == 1 ? candidate : FindUnder(*candidate, path.subspan(1)))
            return found;
    }
    return {};
}

/// A motor that only counts. It knows on and off, as older phones do.
class CountingMotor : public Vibrator {
public:
    explicit CountingMotor(int& buzzes) : _buzzes(buzzes) {}

    bool HasAmplitudeControl() const override { return false; }
    void Play(const std::vector<Pulse>&, int) override { ++_buzzes; }
    void Cancel() override {}

private:
    int& _buzzes;
};

} // namespace

// Ownership is settled before the body fills in the folder's name. It reads `_options`, not the
// parameter, which has been moved from by then; this relies on `_options` being declared first.
Player::Player(Options options) : _options(std::move(options)), _ownsDataFolder(_options.dataFolder.empty()) {
    if (_ownsDataFolder)
        _options.dataFolder = MakeDataFolder();
    std::filesystem::create_directories(_options.dataFolder);
    std::signal(SIGALRM, OnWatchdog);
    // Any thread may log.
    Log::SetObserver([this](LogLevel level, std::string_view line) {
        if (level < LogLevel::Error)
            return;
        const std::scoped_lock guard(_loggedErrorsLock);
        _loggedErrors.emplace_back(line);
    });
    _host.emplace(_options.width, _options.height);
    Start();
}

// The observer holds `this`, so it must go before the members do, and a pending alarm would
// otherwise abort the process later. The error code keeps `remove_all` from throwing out of a
// destructor.
Player::~Player() {
    _engine.reset();
    Log::SetObserver({});
    alarm(0);
    std::error_code ignored;
    if (_ownsDataFolder)
        std::filesystem::remove_all(_options.dataFolder, ignored);
}

std::vector<std::string> Player::TakeLoggedErrors() {
    const std::scoped_lock guard(_loggedErrorsLock);
    return std::exchange(_loggedErrors, {});
}

void Player::Start() {
    _engine.emplace(EngineOptions{_options.dataFolder, {FindAssetFolder()}, _options.seed, _options.wallClock});
    // A script plays the game as its developers do: "debugMode" in the deployment settings shows their panels.
    TestConfig::AllowDebugModeInRelease();
    _host->Attach();
    // Installed as a phone's host would, before start-up offers the desktop's none.
    NativeSample::Init(std::make_unique<CountingMotor>(_buzzes));
    GameEntry::Start();
}

// The clock is read while the engine still runs, for the next start to go on from. Faults are
// collected after the engine has gone, so that those of the shutdown count too.
void Player::Quit() {
    _options.wallClock = WallClock::UnixSeconds();
    _engine.reset();
    ThrowFaults();
}

void Player::Restart(const std::function<void(Options&)>& meanwhile) {
    Quit();
    _pressedAt.reset();
    // The next run draws other chances than the last, yet the same ones whenever the script is
    // repeated. `meanwhile` comes later and can still set its own seed.
    ++_options.seed;
    const Options before = _options;
    if (meanwhile)
        meanwhile(_options);
    if (_options.width != before.width || _options.height != before.height)
        _host.emplace(_options.width, _options.height);
    Start();
}

void Player::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        // Armed anew for each frame, so the limit holds for one frame and not for a long wait.
        alarm(WatchdogSeconds);
        _options.runFrame ? _options.runFrame(*_engine) : _engine->Step(FrameSeconds);
        ThrowFaults();
        if (const auto& keys = Localization::MissingKeys(); !keys.empty())
            throw Error("There is no text for {}", fmt::join(keys, ", "));
    }
}

void Player::Wait(float seconds) {
    // Rounded, since a quotient of floats just below 18 would otherwise lose a frame: 0.3 seconds
    // are 18 frames.
    Step(static_cast<int>(std::lround(seconds / FrameSeconds)));
}

void Player::WaitWhile(const std::function<std::string()>& obstacle, float patience) {
    const double end = Time::RealNow() + patience;
    // The question comes before the first step, so a wait that is already over costs no frame. It
    // also comes before the deadline, so an obstacle that clears in the last frame still passes.
    for (std::string answer; !(answer = obstacle()).empty(); Step()) {
        if (Time::RealNow() >= end)
            throw Error("{}", answer);
    }
}

Ref<Node> Player::Find(std::string_view path) {
    return FindUnder(Scene::Top(), Split(path, '/'));
}

Ref<Node> Player::WaitUntilTappable(std::string_view path) {
    // A button that bobs or pulses still counts as standing; one that slides or scales in with its dialog does not,
    // and dialogs ignore taps until they have arrived.
    constexpr float StillPixels = 3;
    constexpr int StillFrames = 12;
    Ref<Node> node;
    // Far off the screen, so that the first look counts as a move.
    Vec2 last{-1000};
    int stillFor = 0;
    WaitWhile([&]() -> std::string {
        // Reset up front, so that each early return below starts the count of still frames again.
        const int stillBefore = std::exchange(stillFor, 0);
        if (!(node = Find(path)))
            return fmt::format("there is no {}", path);
        const Vec2 centre = EventSystem::ScreenCenterOf(*node);
        const Ref<Node> taker = EventSystem::ClickTarget(centre);
        // The taker may lie inside the named node or around it: a path may name a button's label
        // as well as the button.
        if (!taker || !(taker->IsInside(*node) || node->IsInside(*taker))) {
            const Ref<Node> cover = EventSystem::Raycast(centre);
            return fmt::format("a tap on {} would go to {}", node->Path(), cover ? cover->Path() : "nothing");
        }
        if (const Ref<Selectable> control = taker->GetComponent<Selectable>();
            control && (!control->Enabled() || (!control->Interactable() && control->SignsRefusedTaps())))
            return fmt::format("{} takes no tap yet", node->Path());
        // Compares neighbouring frames: a shift of 2 pixels counts as still, one of 4 starts the
        // count anew. Twelve still frames make 0.2 seconds.
        if (glm::distance(std::exchange(last, centre), centre) < StillPixels)
            stillFor = stillBefore + 1;
        return stillFor < StillFrames ? fmt::format("{} keeps moving", node->Path()) : "";
    });
    return node;
}

void Player::Tap(std::string_view path) {
    TapAt(EventSystem::ScreenCenterOf(*WaitUntilTappable(path)));
}

bool Player::PressFirst(std::span<const std::string_view> paths, bool whenTaken) {
    for (const std::string_view path : paths) {
        const Ref<Node> button = Find(path);
        if (!button)
            continue;
        const Vec2 centre = EventSystem::ScreenCenterOf(*button);
        // Without `whenTaken` the button stands in as its own taker, so that the test below lets
        // it through even when covered.
        const Ref<Node> taker = whenTaken ? EventSystem::ClickTarget(centre) : button;
        if (taker && (taker->IsInside(*button) || button->IsInside(*taker))) {
            TapAt(centre);
            return true;
        }
    }
    return false;
}

void Player::TapAt(Vec2 point) {
    Input::FeedPointerDown(point);
    Input::FeedPointerUp(point);
    Step(2);
}

void Player::PressAt(Vec2 point) {
    if (_pressedAt)
        throw Error("the finger is down already");
    Input::FeedPointerDown(point);
    _pressedAt = point;
    Step();
}

void Player::Release() {
    if (!_pressedAt)
        throw Error("no finger is down");
    // The point is cleared before the frames run, so the finger counts as lifted even if one of
    // them throws.
    Input::FeedPointerUp(*std::exchange(_pressedAt, std::nullopt));
    Step(2);
}

void Player::DoubleClickAt(Vec2 point, int milliseconds) {
    using Clock = std::chrono::steady_clock;
    const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(FrameSeconds));
    const auto click = [point] {
        Input::FeedPointerDown(point);
        Input::FeedPointerUp(point);
    };
    // The destructor puts the former setting back even when a step throws.
    struct RealTiming {
        bool waited = LocalStorage::NetworkRedrector::WaitsForDisk();
        RealTiming() { LocalStorage::NetworkRedrector::SetWaitForDisk(false); }
        ~RealTiming() { LocalStorage::NetworkRedrector::SetWaitForDisk(waited); }
    } realTiming;
    const Clock::time_point start = Clock::now();
    const Clock::time_point second = start + std::chrono::milliseconds(milliseconds);
    click();
    Step();
    // A click waits for the next frame; the frames before it take their real time.
    for (Clock::time_point next = start + frame;; next += frame) {
        // With 40 milliseconds, frames run at about 17 and 33; the next is due at 50, so the click
        // is fed at 40 and the frame at 50 finds it.
        if (next >= second) {
            std::this_thread::sleep_until(second);
            click();
            std::this_thread::sleep_until(next);
            Step();
            break;
        }
        std::this_thread::sleep_until(next);
        Step();
    }
    // The frames of the tenth of a second after it, too, before the script's commands wait for each commit again.
    for (Clock::time_point next = Clock::now() + frame, end = next + 6 * frame; next < end; next += frame) {
        std::this_thread::sleep_until(next);
        Step();
    }
}

void Player::Drag(Vec2 from, Vec2 to, float seconds) {
    Input::FeedPointerDown(from);
    Step();
    // At least one move, so a drag of 0 seconds still goes from one point to the other. The last
    // share is exactly 1, which puts the finger on `to` a frame before it lifts.
    const int frames = std::max(1, static_cast<int>(seconds / FrameSeconds));
    for (int frame = 1; frame <= frames; ++frame) {
        Input::FeedPointerMove(Lerp(from, to, static_cast<float>(frame) / frames));
        Step();
    }
    Input::FeedPointerUp(to);
    Step();
}

} // namespace Playtest
