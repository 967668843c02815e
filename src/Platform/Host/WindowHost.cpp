#include "Platform/Host/WindowHost.h"

#include "Platform/Audio/AudioDevice.h"
#include "Platform/Audio/SoundComponent.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Pace.h"
#include "Platform/Host/Input.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/Gpu.h"
#include "Platform/Render/Sprite.h"
#include "Platform/Render/WarmUp.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <thread>

namespace Platform {

namespace {

using Clock = std::chrono::steady_clock;

// The screens are made for everything from a tall phone to a tablet; any other window is letterboxed.
constexpr float NarrowestShape = 9.0f / 21.0f;
constexpr float WidestShape = 3.0f / 4.0f;
constexpr float MostOfDesktopHeight = 0.92f;
constexpr int SmallestSide = 160;
constexpr int FallbackFrameRate = 60;
constexpr int MinimizedWaitMs = 250;
/// The pace of a frame in which only idle loops move (docs/PERFORMANCE.md).
constexpr int IdleFrameRate = 10;
/// The full rate stays on this long after the player's last touch, for what a tap sets off a frame or two later.
constexpr std::chrono::milliseconds InputHold{500};
constexpr std::chrono::milliseconds IdleNap{4};
/// A frame woken for a timer comes this much after its time, so that the timer has surely run out.
constexpr std::chrono::milliseconds WakeSlack{1};

Key KeyOf(const SDL_Keysym& key) {
    struct Binding {
        SDL_Keycode code;
        Key key;
        bool withControl = false;
    };
    static constexpr std::array<Binding, 14> Bindings{{{SDLK_ESCAPE, Key::Escape},
                                                       {SDLK_AC_BACK, Key::Escape},
                                                       {SDLK_RETURN, Key::Enter},
                                                       {SDLK_KP_ENTER, Key::Enter},
                                                       {SDLK_BACKSPACE, Key::Backspace},
                                                       {SDLK_DELETE, Key::Delete},
                                                       {SDLK_LEFT, Key::Left},
                                                       {SDLK_RIGHT, Key::Right},
                                                       {SDLK_HOME, Key::Home},
                                                       {SDLK_END, Key::End},
                                                       {SDLK_a, Key::SelectAll, true},
                                                       {SDLK_c, Key::Copy, true},
                                                       {SDLK_x, Key::Cut, true},
                                                       {SDLK_v, Key::Paste, true}}};
    const auto found = std::ranges::find(Bindings, key.sym, &Binding::code);
    return found != Bindings.end() && (!found->withControl || (key.mod & KMOD_CTRL)) ? found->key : Key::None;
}

/// The shortest time a frame may take. Drivers promise to wait for the display and then do not (a covered window, no
/// graphics card), so the loop keeps its own pace too: just quick enough never to hold up a display that does wait.
Clock::duration FramePeriod(SDL_Window* window) {
    SDL_DisplayMode mode{};
    const bool followsDisplay = SDL_GL_GetSwapInterval() != 0 &&
                                SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window), &mode) == 0 &&
                                mode.refresh_rate > 0;
    return Clock::duration(std::chrono::seconds(1)) / (followsDisplay ? mode.refresh_rate + 1 : FallbackFrameRate);
}

/// A touch, a drag, a key or typed text; a pointer that merely hovers is none.
bool IsPlayerInput(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEMOTION:
        return event.motion.state != 0;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING:
        return true;
    default:
        return false;
    }
}

/// Whether two frames would show the same picture: the same triangles with the same states, in the same order.
bool SamePicture(const std::vector<Batches>& a, const std::vector<Batches>& b) {
    const auto sameView = [](const Batches& x, const Batches& y) {
        const auto sameCall = [](const DrawCall& p, const DrawCall& q) {
            return p.role == q.role && p.firstIndex == q.firstIndex && p.indexCount == q.indexCount &&
                   p.state == q.state;
        };
        return x.pixelSize == y.pixelSize && x.background == y.background && x.indices == y.indices &&
               x.vertices.size() == y.vertices.size() &&
               std::memcmp(x.vertices.data(), y.vertices.data(), x.vertices.size() * sizeof(BatchVertex)) == 0 &&
               std::ranges::equal(x.calls, y.calls, sameCall);
    };
    return std::ranges::equal(a, b, sameView);
}

} // namespace

WindowHost::WindowHost(Options options)
    : _options(std::move(options)), _window(GlWindow::Place::Desktop, _options.title, _options.width, _options.height) {
    SDL_Rect desktop{};
    if (_options.shrinkToDesktop && SDL_GetDisplayUsableBounds(0, &desktop) == 0) {
        const float scale = std::min(desktop.h * MostOfDesktopHeight / _options.height, 1.0f);
        SDL_SetWindowSize(_window.Handle(), int(_options.width * scale), int(_options.height * scale));
        SDL_SetWindowPosition(_window.Handle(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    SDL_SetWindowMinimumSize(_window.Handle(), SmallestSide, SmallestSide);
    SDL_GL_SetSwapInterval(1);
}

void WindowHost::Attach() {
    const float height = _options.height;
    Screen::SetShape(std::clamp<float>(_options.width, height * NarrowestShape, height * WidestShape), height);
    Rendering::Attach(*this);
    int pixelsWide = 0;
    int pixelsHigh = 0;
    SDL_GL_GetDrawableSize(_window.Handle(), &pixelsWide, &pixelsHigh);
    WarmUp::ExpectScale(Letterbox(pixelsWide, pixelsHigh, Screen::Size()).Height() / Screen::Height());
    Shell::Attach(*this);
}

void WindowHost::Run(Engine& engine) {
    const Lifetime running;
    Engine::On(Phase::Render).Connect(running, [this] { Draw(); });
    SDL_ShowWindow(_window.Handle());
    // The icon's picture is decoded, and the sound library loaded and the speakers opened, once the first frame shows,
    // which is the sooner for it; nothing plays that early.
    bool firstFrame = true;
    Clock::duration period = FramePeriod(_window.Handle());
    constexpr Clock::duration IdlePeriod = Clock::duration(std::chrono::seconds(1)) / IdleFrameRate;
    Clock::time_point previous = Clock::now();
    Clock::time_point due = previous;
    Clock::time_point lastInput = previous;
    while (!_closed && !Engine::IsQuitRequested()) {
        if (_minimized)
            SDL_WaitEventTimeout(nullptr, MinimizedWaitMs);
        for (SDL_Event event; SDL_PollEvent(&event);) {
            Handle(event, engine);
            if (IsPlayerInput(event))
                lastInput = Clock::now();
            if (event.type == SDL_WINDOWEVENT) {
                period = FramePeriod(_window.Handle());
                _lastPicture.clear();
            }
        }
        if (FollowLostRelease())
            lastInput = Clock::now();
        if (_minimized || _closed)
            continue;

        const Clock::time_point now = Clock::now();
        const std::chrono::duration<float> elapsed = now - std::exchange(previous, now);
        _drawn = false;
        engine.Step(elapsed.count(), true);
        if (_drawn)
            SDL_GL_SwapWindow(_window.Handle());
        if (std::exchange(firstFrame, false)) {
            SetIcon();
            SoundComponent::Instance().SetDevice(OpenSpeakers());
        }
        FollowTextFocus();

        // A frame in which only idle loops moved is followed by one at the idle pace; a touch ends the wait at once,
        // and what falls due sooner (a timer, a delay) brings it forward, though never closer than a full-rate frame.
        const bool idle = !Pace::TakeFullRate() && now - lastInput > InputHold;
        const std::optional<double> wake = Pace::TakeWake();
        const Clock::duration pace = idle ? IdlePeriod : period;
        due = std::max(due + pace, Clock::now() - pace);
        if (idle && wake) {
            const auto wakeAt = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(*wake));
            due = std::min(due, std::max(wakeAt + WakeSlack, now + period));
        }
        if (!idle) {
            std::this_thread::sleep_until(due);
            continue;
        }
        // Waits in short naps, so that a touch, a key or typed text ends the wait at once.
        for (Clock::time_point at = Clock::now(); at < due; at = Clock::now()) {
            std::this_thread::sleep_for(std::min<Clock::duration>(due - at, IdleNap));
            SDL_PumpEvents();
            if (SDL_HasEvents(SDL_KEYDOWN, SDL_MULTIGESTURE))
                break;
        }
    }
}

std::string WindowHost::ReadClipboard() {
    const std::unique_ptr<char, decltype(&SDL_free)> text(SDL_GetClipboardText(), SDL_free);
    return text ? text.get() : "";
}

void WindowHost::WriteClipboard(const std::string& text) {
    SDL_SetClipboardText(text.c_str());
}

bool WindowHost::Open(const std::string& url) {
    return SDL_OpenURL(url.c_str()) == 0;
}

void WindowHost::SetIcon() {
    const SpritePtr sprite = Sprites::Find(_options.iconSprite);
    if (!sprite)
        return;
    Bitmap pixels = sprite->Pixels();
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.Pixels().data(), pixels.Width(), pixels.Height(), 32,
                                                           pixels.Width() * sizeof(Rgba), SDL_PIXELFORMAT_RGBA32);
    SDL_SetWindowIcon(_window.Handle(), icon);
    SDL_FreeSurface(icon);
}

void WindowHost::Handle(const SDL_Event& event, Engine& engine) {
    switch (event.type) {
    case SDL_QUIT:
        _closed = true;
        break;
    case SDL_APP_LOWMEMORY:
        Engine::LowMemory()();
        break;
    case SDL_WINDOWEVENT: {
        // A window that is hidden, minimised or left for another may never hear the release of a press: the press
        // ends there, with no click, as a touch that the phone cancels.
        if (const Uint8 change = event.window.event; change == SDL_WINDOWEVENT_FOCUS_LOST ||
                                                     change == SDL_WINDOWEVENT_HIDDEN ||
                                                     change == SDL_WINDOWEVENT_MINIMIZED) {
            Input::FeedPointerCancel();
            if (!_lostRelease && (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK))
                _lostRelease.emplace();
        }
        const bool minimized = SDL_GetWindowFlags(_window.Handle()) & SDL_WINDOW_MINIMIZED;
        if (std::exchange(_minimized, minimized) != minimized)
            engine.SetPaused(minimized);
        break;
    }
    case SDL_MOUSEMOTION:
        Input::FeedPointerMove(ToScreen(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button != SDL_BUTTON_LEFT)
            break;
        _lostRelease.reset(); // a press that SDL passes on, it knew to be one
        if (const Vec2 at = ToScreen(event.button.x, event.button.y); IsOnScreen(at))
            Input::FeedPointerDown(at);
        break;
    case SDL_MOUSEBUTTONUP: {
        if (event.button.button != SDL_BUTTON_LEFT)
            break;
        const Vec2 at = ToScreen(event.button.x, event.button.y);
        // A tap so quick that its press, which SDL dropped, came and went between two looks at the button.
        const bool droppedTap = _lostRelease && _lostRelease->releaseSeen && !_lostRelease->pressFed;
        _lostRelease.reset();
        if (droppedTap && IsOnScreen(at))
            Input::FeedPointerDown(at);
        Input::FeedPointerUp(at);
        break;
    }
    case SDL_MOUSEWHEEL:
        Input::FeedWheel({event.wheel.preciseX, event.wheel.preciseY});
        break;
    case SDL_KEYDOWN:
        // A held back button must not close one dialog after another.
        if (const Key key = KeyOf(event.key.keysym); key != Key::None && !(key == Key::Escape && event.key.repeat))
            Input::FeedKey(key);
        break;
    case SDL_TEXTINPUT:
        Input::FeedText(event.text.text);
        break;
    default:
        break;
    }
}

bool WindowHost::FollowLostRelease() {
    int x = 0;
    int y = 0;
    if (!_lostRelease)
        return false;
    // Once SDL has heard a release, it passes the presses on again.
    if (!(SDL_GetMouseState(&x, &y) & SDL_BUTTON_LMASK)) {
        _lostRelease.reset();
        return false;
    }
    if (!(SDL_GetGlobalMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK)) {
        // The button is up: the press that was lost has ended, unless its release is on its way to SDL after all.
        SDL_PumpEvents();
        _lostRelease->releaseSeen |= !SDL_HasEvent(SDL_MOUSEBUTTONUP);
        return false;
    }
    // Down again: a new press, which SDL drops; it is the window's when the pointer is over it.
    const Vec2 at = ToScreen(x, y);
    if (!_lostRelease->releaseSeen || _lostRelease->pressFed || SDL_GetMouseFocus() != _window.Handle() ||
        !IsOnScreen(at))
        return false;
    Input::FeedPointerDown(at);
    _lostRelease->pressFed = true;
    return true;
}

bool WindowHost::IsOnScreen(Vec2 at) {
    return Rect{Vec2(), Screen::Size()}.Contains(at);
}

Vec2 WindowHost::ToScreen(int windowX, int windowY) const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(_window.Handle(), &width, &height);
    const Rect area = Letterbox(width, height, Screen::Size());
    const Vec2 pixelCenter(windowX + 0.5f, height - windowY - 0.5f);
    return (pixelCenter - area.min) / area.Size() * Screen::Size();
}

void WindowHost::FollowTextFocus() {
    if (Input::WantsText() == static_cast<bool>(SDL_IsTextInputActive()))
        return;
    if (Input::WantsText())
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

void WindowHost::Draw() {
    std::vector<Batches> views = Rendering::ListScreen();
    // What has not changed is not drawn again, unless something asks for the full rate (a texture that changes in
    // place does); the warm-up's steps go on meanwhile.
    if (!Pace::FullRateWanted() && SamePicture(views, _lastPicture)) {
        WarmUp::StepUndrawn(Graphics());
        return;
    }
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(_window.Handle(), &width, &height);
    Graphics().BeginWindow(width, height, Screen::Size());
    Rendering::Draw(views, Graphics());
    if (Rendering::TakeHeldFrame()) {
        // Not shown, and so not what the window shows either: the next frame is drawn, whatever it shows.
        Graphics().Flush();
        _lastPicture.clear();
        return;
    }
    _lastPicture = std::move(views);
    _drawn = true;
}

} // namespace Platform
