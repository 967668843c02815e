// Commands that hold the changes between a level and home to one screen at a time: home's bar, entries and Play never
// show over a level, and a level never shows without its picture.

#include "playtest/Script.h"
#include "playtest/Sight.h"

#include "GameLogic/Screw/Rope/PaintGrid.h"
#include "GameLogic/Screw/Rope/RopeManager.h"
#include "GameLogic/Screw/Rope/RopeTempOrder.h"
#include "GameLogic/Screw/ScrewSceneManager.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/PerRun.h"
#include "Platform/Core/Time.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/Rendering.h"
#include "Platform/Ui/Canvas.h"

namespace Playtest {
namespace {

using GameLogic::ScrewSceneManager;

/// What of the two screens the window showed at the end of a frame.
struct Sight {
    std::vector<std::string> home;  ///< the parts of home that showed
    std::vector<std::string> level; ///< the parts of the level that showed over which home must not show
    bool isLevelShown = false;
    bool isPictureShown = false; ///< the level's own, or the win panel's copy of it
};

Sight LookAtTheWindow() {
    const std::vector<Ref<Camera>> cameras = CamerasOfTheWindow();
    Sight sight;
    static constexpr std::pair<std::string_view, std::string_view> HomeParts[] = {
        {"top bar", "UIMain/UIMainTopBar"},
        {"entries", "UIMain/UIMainFunc"},
        {"Play", "UIMain/Button_Play"},
    };
    for (const auto& [name, path] : HomeParts) {
        if (Shows(Player::Find(path), cameras))
            sight.home.emplace_back(name);
    }
    const Ref<ScrewSceneManager> level = ScrewSceneManager::Instance();
    if (!level)
        return sight;
    const Ref<Canvas> canvas = level->ScrewCanvas();
    sight.isLevelShown = canvas && canvas->IsActiveAndEnabled() && CanvasOpacityAt(canvas->GetNode(), cameras) > 0;
    const bool isOwnPictureShown = sight.isLevelShown && Shows(&level->Ropes()->Picture()->GetNode(), cameras);
    if (isOwnPictureShown)
        sight.level.emplace_back("picture");
    if (sight.isLevelShown && Shows(&level->Ropes()->TempOrder()->GetNode(), cameras))
        sight.level.emplace_back("holding row");
    // The win panel takes the picture over as it opens, and stands it in its own place.
    sight.isPictureShown = isOwnPictureShown || Shows(Player::Find("UIScrewWinPanel/Picture/Cloth"), cameras);
    return sight;
}

/// Looks at the window at the end of each frame, from the `watch screens` that made it until the run ends.
class ScreenWatch : public Object {
public:
    ScreenWatch() { Engine::On(Phase::EndOfFrame).Connect(this, &ScreenWatch::Look); }

    /// Each run of frames that mixed the screens, or showed a level without its picture.
    std::vector<std::string> TakeFaults() {
        End(_mixed);
        End(_bare);
        return std::exchange(_faults, {});
    }
    /// The times since the last call that home showed after a level had.
    int TakeWaysHome() { return std::exchange(_waysHome, 0); }

private:
    /// Frames in a row that showed one kind of fault, and what showed in them.
    struct Run {
        double from = 0;
        int frames = 0;
        std::vector<std::string> home;
        std::vector<std::string> level;
    };

    void Look() {
        // A held frame leaves the window with the one before.
        if (Rendering::IsPictureHeld())
            return;
        const Sight sight = LookAtTheWindow();
        if (!sight.home.empty() && _wasLevelLast)
            ++_waysHome;
        if (sight.isLevelShown)
            _wasLevelLast = true;
        else if (!sight.home.empty())
            _wasLevelLast = false;
        if (!sight.home.empty() && !sight.level.empty()) {
            Extend(_mixed);
            Join(_mixed.home, sight.home);
            Join(_mixed.level, sight.level);
        } else if (_mixed.frames > 0) {
            End(_mixed);
        }
        if (sight.isLevelShown && !sight.isPictureShown)
            Extend(_bare);
        else if (_bare.frames > 0)
            End(_bare);
    }

    static void Join(std::vector<std::string>& parts, const std::vector<std::string>& more) {
        for (const std::string& part : more) {
            if (std::ranges::find(parts, part) == parts.end())
                parts.push_back(part);
        }
    }

    void Extend(Run& run) const {
        if (run.frames++ == 0)
            run.from = Time::Now() - _start;
    }

    void End(Run& run) {
        if (run.frames == 0)
            return;
        const std::string what = run.home.empty()
                                     ? "the level showed without its picture"
                                     : fmt::format("home's {} showed over the level's {}", fmt::join(run.home, ", "),
                                                   fmt::join(run.level, " and "));
        _faults.push_back(fmt::format("{} for {} frames, {:.2f} s after the watch began", what, run.frames, run.from));
        run = {};
    }

    double _start = Time::Now();
    Run _mixed;
    Run _bare;
    bool _wasLevelLast = false;
    int _waysHome = 0;
    std::vector<std::string> _faults;
};

PerRun<std::optional<ScreenWatch>> watch;

const Command commands[] = {
    {"watch screens",
     [](const Line&) {
         if (!*watch)
             watch->emplace();
     }},
    {"expect clean screen changes",
     [](const Line&) {
         if (!*watch)
             throw Error("nothing watches the screens: begin with `watch screens`");
         if (const std::vector<std::string> faults = (*watch)->TakeFaults(); !faults.empty())
             throw Error("a screen change mixed two screens: {}", fmt::join(faults, "; "));
         if ((*watch)->TakeWaysHome() == 0)
             throw Error("home has not come after a level in sight since the last check: that proves nothing");
     }},
};

} // namespace
} // namespace Playtest
