// The command "monkey N": N random things that a hand or a device might do, on whatever screen comes up.

#include "playtest/Script.h"

#include "GameLogic/Plot/Core/PlotSceneBase.h"
#include "GameLogic/Screw/LevelDirector.h"
#include "GameMain/GameModule.h"
#include "GameProto/Network/GameData.h"
#include "Platform/Core/Time.h"
#include "Platform/Framework/UIComponent.h"
#include "Platform/Host/Input.h"
#include "Platform/Render/Camera.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Ui/EventSystem.h"
#include "playtest/LevelBot.h"

namespace Playtest {
namespace {

// GoHome takes this button's presence among the reachable ones as the sign of being home.
constexpr std::string_view PlayButton = "UIMain/Button_Play";
// A run of 600 actions goes home after 250, 500 and 600, since the last action ends with the trip
// too.
constexpr int ActionsBetweenTripsHome = 250;
/// The buttons that close, leave or skip what is in front, by the names that the screens give them.
constexpr std::string_view WaysOut[] = {"Close",   "CloseBtn",  "ToolCloseBtn", "Back",
                                        "BackBtn", "GiveUpBtn", "Skip",         "Exit"};

// One run of chance. The generator starts from the engine's seed, so the same seed repeats the
// same series of draws; the engine must have been given one, or `value()` throws. The other fields
// only feed the reports.
class Monkey {
public:
    explicit Monkey(Player& player) : _player(player), _random(Engine::Options().seed.value()) {}

    // Whatever throws, be it an action, a counter check or the trip home, ends the run here and is
    // thrown on with the action's number and the last buttons, which is what it takes to find the
    // spot again.
    void Run(int actions) {
        for (int action = 1; action <= actions; ++action) {
            try {
                Act();
                NoteScreens();
                CheckCounters();
                if (action % ActionsBetweenTripsHome == 0 || action == actions)
                    GoHome();
            } catch (const std::exception& error) {
                throw Error("at action {}, after {}:\n  {}", action, fmt::join(_lastTaps, ", "), error.what());
            }
        }
        fmt::print("The monkey pressed buttons of: {}\n", fmt::join(_screens, " "));
        std::vector<std::string> shown;
        for (const auto& [screen, actions] : _shown)
            shown.push_back(fmt::format("{} {}", screen, actions));
        fmt::print("Actions after which each screen or plot scene was up: {}\n", fmt::join(shown, ", "));
    }

private:
    // The draw runs from 0 to 999, so each limit is a running total in thousandths: 40% button,
    // 30% point, 6% drag, 18% wait, 3% play, 1% typing, 1.2% a bare pause, 0.5% an absence of up
    // to two days, 0.3% a restart. A new action must shift the limits after it.
    void Act() {
        const int draw = _random.Range(0, 1000);
        if (draw < 400)
            TapSomeButton(Buttons());
        else if (draw < 700)
            _player.TapAt(AnyPoint());
        else if (draw < 760)
            _player.Drag(AnyPoint(), AnyPoint(), _random.Range(0.0f, 0.2f));
        else if (draw < 940)
            _player.Wait(_random.Range(0.0f, 0.6f));
        else if (draw < 970)
            PlayOn();
        else if (draw < 980)
            Type();
        else if (draw < 992)
            GoAway(0);
        else if (draw < 997)
            GoAway(_random.Range(0, 2 * 86400));
        else
            _player.Restart();
        // Any of the actions may have made the game ask to quit; the next one needs a running
        // game.
        if (Engine::IsQuitRequested())
            _player.Restart();
    }

    // GoHome calls this after each of its taps too, so a count can exceed the number of actions.
    void NoteScreens() {
        for (const Ref<UIFormLogic>& form : GameModule::UI().GetAllLoadedUIForms())
            ++_shown[std::filesystem::path(form->Form()->assetName).filename().string()];
        for (const auto& scene : Scene::FindComponents<PlotSceneBase>()) {
            const std::string& name = scene->GetNode().Name();
            // Without "(Clone)" `find` gives `npos`, and `substr` then keeps the whole name.
            ++_shown[name.substr(0, name.find("(Clone)"))];
        }
    }

    Vec2 AnyPoint() { return Screen::Size() * Vec2{_random.Value(), _random.Value()}; }

    /// Those that a tap would reach now.
    static std::vector<Ref<Node>> Buttons() {
        std::vector<Ref<Node>> buttons;
        for (const auto& handler : Scene::FindComponents<IPointerClickHandler>()) {
            Node& node = handler.As<Component>()->GetNode();
            // A button whose centre is covered, or whose click goes to another node, is left out.
            if (EventSystem::ClickTarget(EventSystem::ScreenCenterOf(node)) == Ref<Node>(node))
                buttons.push_back(node);
        }
        return buttons;
    }

    void TapSomeButton(const std::vector<Ref<Node>>& buttons) {
        constexpr std::size_t TapsRemembered = 6;
        if (buttons.empty())
            return _player.TapAt(AnyPoint());
        const Node& button = *buttons[_random.Range(0, static_cast<int>(buttons.size()))];
        const std::string path = button.Path();
        // From "Root/UIShop(Clone)/Buy" this keeps "Root/UIShop", of which "UIShop" is noted. A
        // path without "(Clone)" stays whole, and the size test below then notes no screen.
        const std::string_view screen = std::string_view(path).substr(0, path.find("(Clone)"));
        if (screen.size() < path.size())
            _screens.emplace(screen.substr(screen.rfind('/') + 1));
        // Noted before the tap, so that a tap that throws is itself in the message.
        _lastTaps.push_back(path);
        if (_lastTaps.size() > TapsRemembered)
            _lastTaps.pop_front();
        _player.TapAt(EventSystem::ScreenCenterOf(button));
    }

    /// Chance alone would hardly ever win a level, or get through a lesson.
    void PlayOn() {
        if (IsPaintingPicture()) {
            TapPictureScrews();
            return _player.Wait(0.3f);
        }
        // The bot's seed comes from the same generator, which keeps its play repeatable as well.
        // It plays for half a second to about ten seconds, less if the level goes away, and not at
        // all outside a level.
        CarefulBot bot(_random.Next());
        for (int frames = _random.Range(30, 600); frames > 0 && LevelDirector::Instance(); --frames) {
            bot.Act();
            _player.Step();
        }
    }

    void Type() {
        // Text that careless handling trips over: a lone blank, letters beyond ASCII, rich text
        // markup, a format placeholder, quotes, and a character that takes four bytes in UTF-8.
        static constexpr std::string_view Texts[] = {"Quill", " ",     "羊毛",      "<color=#f00>",
                                                     "{0}",   "'; --", "\U0001F9F6"};
        Input::FeedText(Texts[_random.Range(0, static_cast<int>(std::size(Texts)))]);
        _player.Step();
    }

    // The clock moves while the engine is paused, so the game finds the new time on its return.
    // With 0 seconds only the pause and the return are played.
    void GoAway(int seconds) {
        _player.TheEngine().SetPaused(true);
        WallClock::Shift(seconds);
        _player.TheEngine().SetPaused(false);
        _player.Step();
    }

    static void CheckCounters() {
        GameData& data = GameData::Instance();
        if (!data.DataIsReady())
            return;
        const PlayerCounter& counter = data.GetPlayerInfo()->counter();
        // The least of the five is enough to test; the message prints them all.
        if (std::min({counter.coin(), counter.diamond(), counter.live(), counter.exp(), counter.heart()}) < 0)
            throw Error("a counter is below 0: {}", counter.ShortDebugString());
        if (const auto bag = data.GetBagInfo()) {
            for (const BagItem& item : bag->items()) {
                if (item.count() < 0)
                    throw Error("the bag holds {} of goods {}", item.count(), item.id());
            }
        }
    }

    /// Mostly a way out, where one is there, as a player on the way home would take; else any button. A chance walk
    /// takes too long: a level without diamonds sends each of its tools to the store and back, and "try again" in
    /// its settings undoes what the bot has won.
    void TapOnTheWayHome(const std::vector<Ref<Node>>& buttons) {
        constexpr int WayOutInFour = 3;
        std::vector<Ref<Node>> waysOut;
        std::ranges::copy_if(buttons, std::back_inserter(waysOut),
                             [](const Ref<Node>& button) { return std::ranges::count(WaysOut, button->Name()) > 0; });
        // The draw is 0 to 3, so three times in four a way out is taken if there is one. The
        // fourth draws from all buttons, which keeps the walk from circling among the same exits.
        TapSomeButton(!waysOut.empty() && _random.Range(0, 4) < WayOutInFour ? waysOut : buttons);
    }

    /// Without a restart, by the buttons that are there.
    void GoHome() {
        // At 0.4 seconds each the tries last at least 240 seconds of game time, and every tenth
        // adds a spell of play, for a level that has to be played on.
        constexpr int Tries = 600;
        for (int attempt = 0; attempt < Tries; ++attempt) {
            const auto buttons = Buttons();
            // Finding the node is not enough, as a dialog may lie over it: it must also be among
            // those that a tap reaches.
            if (const Ref<Node> play = Player::Find(PlayButton); play && std::ranges::count(buttons, play) > 0)
                return;
            TapOnTheWayHome(buttons);
            _player.Wait(0.4f);
            NoteScreens();
            if (attempt % 10 == 9)
                PlayOn();
            if (Engine::IsQuitRequested())
                _player.Restart();
        }
        std::vector<std::string> reachable;
        for (const Ref<Node>& button : Buttons())
            reachable.push_back(button->Path());
        throw Error("home cannot be reached; a tap reaches only: {}", fmt::join(reachable, ", "));
    }

    Player& _player;
    Random _random;
    // The paths of the last six buttons tapped, oldest first; taps on chance points and the bot's
    // own are not in it.
    std::deque<std::string> _lastTaps;
    std::set<std::string> _screens;
    std::map<std::string, int> _shown;
};

// Each command makes a new Monkey, so nothing noted carries over from one to the next.
const Command monkey("monkey", [](const Line& line) { Monkey(line.player).Run(line.Word<int>(0)); });

} // namespace
} // namespace Playtest
