// Commands that hold the changes between a level and home to one screen at a time: home's bar, entries and Play never
// show over a level, nor its counters on the level's bar but as a dialog pays them, a level never shows without its
// picture, and home comes whole, never as a bare room first.

#include "playtest/Script.h"
#include "playtest/Sight.h"

#include "GameBase/GameEvent.h"
#include "GameLogic/Data/UIEventArgs.h"
#include "GameLogic/Home/GameFuncEntry.h"
#include "GameLogic/Screw/Rope/PaintGrid.h"
#include "GameLogic/Screw/Rope/RopeManager.h"
#include "GameLogic/Screw/Rope/RopeTempOrder.h"
#include "GameLogic/Screw/ScrewSceneManager.h"
#include "GameMain/Constant.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/PerRun.h"
#include "Platform/Core/Time.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/Rendering.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/Text.h"

namespace Playtest {
namespace {

using GameLogic::ScrewSceneManager;

/// What of the two screens the window showed at the end of a frame.
struct Sight {
    std::vector<std::string> home;  ///< the parts of home that showed
    std::vector<std::string> level; ///< the parts of the level that showed over which home must not show
    /// Home's counters that the level's bar showed, neither lifted over a dialog that flies to them nor held back for
    /// one: they stood over the level's own star bar and diamonds.
    std::vector<std::string> loose;
    bool isLevelShown = false;
    bool isPictureShown = false;           ///< the level's own, or the win panel's copy of it
    bool isHomeShown = false;              ///< home's screen is open and drawn, whatever of it lies in the window
    std::vector<std::string> homeNotWhole; ///< the parts of home that its screen draws, but not wholly in the window
};

/// Whether the node's rectangle lies wholly in the window, as its canvas draws it.
bool IsWhollyInTheWindow(const Node& node) {
    constexpr float Slack = 1;
    const Ref<Canvas> canvas = node.GetComponentInParent<Canvas>();
    if (!canvas)
        return false;
    const Rect rect = node.LocalRect();
    for (const Vec2 corner : {rect.min, rect.max, Vec2{rect.min.x, rect.max.y}, Vec2{rect.max.x, rect.min.y}}) {
        const Vec2 screen = canvas->WorldToScreen(node.LocalToWorld(corner));
        if (glm::any(glm::lessThan(screen, Vec2(-Slack))) || glm::any(glm::greaterThan(screen, Screen::Size() + Slack)))
            return false;
    }
    return true;
}

/// The coins and diamonds that a dialog holds back on the top bars until its flight lands.
using Holds = std::map<GameLogic::RewardType, int>;

Sight LookAtTheWindow(const Holds& held) {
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
    // What home's screen moves as it comes and goes: at rest each lies in the window.
    static constexpr std::pair<std::string_view, std::string_view> MovingParts[] = {
        {"top bar", "UIMain/Top/UIMainTopBar"},
        {"left entries", "UIMain/UIMainFunc/Panel/LeftContent"},
        {"right entries", "UIMain/UIMainFunc/Panel/RightContent"},
        {"Play", "UIMain/BottomArea"},
    };
    if (const Ref<Node> main = Player::Find("UIMain"); main && CanvasOpacityAt(*main, cameras) > 0) {
        sight.isHomeShown = true;
        for (const auto& [name, path] : MovingParts) {
            if (const Ref<Node> part = Player::Find(path); !part || !IsWhollyInTheWindow(*part))
                sight.homeNotWhole.emplace_back(name);
        }
        // Each entry's name as well, which stands out past its button: a column may lie in the window while a name
        // at its edge is cut off.
        for (const Ref<GameLogic::GameFuncEntryBase>& entry :
             main->GetComponentsInChildren<GameLogic::GameFuncEntryBase>()) {
            const Ref<Node> name = entry->GetNode().Find("Root/Name");
            const Ref<Text> label = name ? name->GetComponentInChildren<Text>() : nullptr;
            if (label && name->ActiveInHierarchy() && !IsWhollyInTheWindow(*name))
                sight.homeNotWhole.push_back(fmt::format("\"{}\" entry's name", label->GetText()));
        }
    }
    const Ref<ScrewSceneManager> level = ScrewSceneManager::Instance();
    if (!level)
        return sight;
    // A dialog over the level that pays coins or diamonds shows them on the level's bar, beneath it while they are
    // held back for its flight, and lifted over it while they fly. A lift has a canvas of its own.
    static constexpr std::tuple<std::string_view, std::string_view, GameLogic::RewardType> BarCounters[] = {
        {"coins", "UIScrewTopBar/UIMainTopBar/Coin", GameLogic::RewardType::Coin},
        {"diamonds", "UIScrewTopBar/UIMainTopBar/Diamond", GameLogic::RewardType::Diamond},
    };
    for (const auto& [name, path, type] : BarCounters) {
        const Ref<Node> counter = Player::Find(path);
        if (counter && Shows(counter, cameras) && !counter->GetComponent<Canvas>() &&
            (!held.contains(type) || held.at(type) == 0))
            sight.loose.emplace_back(name);
    }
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
    ScreenWatch() {
        Engine::On(Phase::EndOfFrame).Connect(this, &ScreenWatch::Look);
        using namespace GameLogic;
        GameEvent::AddEventListener(GameMain::Events::AddDelayAddTopViewRes, this,
                                    [this](const TopViewResDelayAddData& hold) { _held[hold.Type] += hold.Value; });
        GameEvent::AddEventListener(GameMain::Events::PlayDelayAddTopViewResAni, this,
                                    [this](const TopViewResDelayAddAniData& countIn) { _held[countIn.Type] = 0; });
    }

    /// Each run of frames that mixed the screens, showed a level without its picture, or home before it was whole.
    std::vector<std::string> TakeFaults() {
        End(_mixed);
        End(_loose);
        End(_bare);
        End(_partial);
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
        std::vector<std::string> notWhole;
        bool isLoose = false;
    };

    void Look() {
        // A held frame leaves the window with the one before.
        if (Rendering::IsPictureHeld())
            return;
        const Sight sight = LookAtTheWindow(_held);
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
        if (!sight.loose.empty()) {
            Extend(_loose);
            Join(_loose.home, sight.loose);
        } else if (_loose.frames > 0) {
            End(_loose);
        }
        if (sight.isLevelShown && !sight.isPictureShown)
            Extend(_bare);
        else if (_bare.frames > 0)
            End(_bare);
        // From the start, and after a level, home's screen must show whole from its first frame on: not as its room
        // first, with the bar, the entries and Play coming in after it.
        if (sight.isLevelShown) {
            _isHomeComing = true;
        } else if (_isHomeComing && sight.isHomeShown && !sight.homeNotWhole.empty()) {
            Extend(_partial);
            Join(_partial.notWhole, sight.homeNotWhole);
        } else if (_isHomeComing && sight.isHomeShown) {
            _isHomeComing = false;
            End(_partial);
        }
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
        const std::string what =
            run.isLoose ? fmt::format("home's {} showed on the level's bar with no dialog paying them",
                                      fmt::join(run.home, " and "))
            : !run.notWhole.empty()
                ? fmt::format("home showed before its {} lay wholly in the window", fmt::join(run.notWhole, ", "))
            : run.home.empty() ? "the level showed without its picture"
                               : fmt::format("home's {} showed over the level's {}", fmt::join(run.home, ", "),
                                             fmt::join(run.level, " and "));
        _faults.push_back(fmt::format("{} for {} frames, {:.2f} s after the watch began", what, run.frames, run.from));
        run = {.isLoose = run.isLoose};
    }

    double _start = Time::Now();
    Holds _held;
    Run _mixed;
    Run _loose{.isLoose = true};
    Run _bare;
    Run _partial;
    bool _wasLevelLast = false;
    /// Home has not yet shown whole since the watch began or a level showed.
    bool _isHomeComing = true;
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
             throw Error("a screen change was not clean: {}", fmt::join(faults, "; "));
         if ((*watch)->TakeWaysHome() == 0)
             throw Error("home has not come after a level in sight since the last check: that proves nothing");
     }},
};

} // namespace
} // namespace Playtest
