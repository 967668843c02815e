#pragma once

#include "Platform/Host/GlWindow.h"
#include "Platform/Host/Shell.h"
#include "Platform/Render/Rendering.h"

#include <optional>
#include <string>

union SDL_Event;

namespace Platform {

class Engine;

/// The game in a desktop window. Make it before the Engine, which it must outlive.
class WindowHost final : public GraphicsSource, public Shell {
public:
    struct Options {
        std::string title;
        std::string iconSprite; ///< may be missing from the assets
        int width = 540;
        int height = 960;
        bool shrinkToDesktop = true; ///< keep the shape but take less room when the desktop is too small
    };

    /// Throws with a line for the player when no window can be had.
    explicit WindowHost(Options options);

    /// Gives the current run its screen, graphics and shell. Call it right after making the Engine.
    void Attach();

    /// Shows the window, then steps and draws frames until the game quits, the window is closed, or SIGINT or SIGTERM
    /// arrives. The run gets its sound once the first frame shows. While the window is minimised the game is paused.
    void Run(Engine& engine);

    Gpu& Graphics() override { return _window.Graphics(); }
    std::string ReadClipboard() override;
    void WriteClipboard(const std::string& text) override;
    bool Open(const std::string& url) override;

private:
    void SetIcon();
    /// A press that the window lost, as when it was hidden with the button down, ends in a cancel. SDL, which heard no
    /// release, then believes the button still down and drops the next press, until it hears a release.
    struct LostRelease {
        bool releaseSeen; ///< the button has been up since
        bool pressFed;    ///< the press that SDL dropped, seen on the button itself
    };

    void Handle(const SDL_Event& event, Engine& engine);
    /// Meanwhile the button's own state tells when a new press comes. Called once a loop; true when it fed a press.
    bool FollowLostRelease();
    static bool IsOnScreen(Vec2 at);
    Vec2 ToScreen(int windowX, int windowY) const;
    void FollowTextFocus();
    void Draw();

    Options _options;
    GlWindow _window;
    bool _closed = false;
    bool _minimized = false;
    std::optional<LostRelease> _lostRelease;
    /// What the window shows, to tell whether a frame changes it.
    std::vector<Batches> _lastPicture;
    bool _drawn = false;
};

} // namespace Platform
