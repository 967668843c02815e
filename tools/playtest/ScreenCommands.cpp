// Commands for what a player does to the screen and the device, and for what the screen shows.

#include "playtest/Script.h"

#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameMain/Constant.h"
#include "GameMain/GameModule.h"
#include "Platform/Core/Files.h"
#include "Platform/Core/Time.h"
#include "Platform/Framework/UIComponent.h"
#include "Platform/Host/Input.h"
#include "Platform/Render/Renderer.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Scene/Templates.h"
#include "Platform/Text/Localization.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/EventSystem.h"
#include "Platform/Ui/Graphic.h"
#include "Platform/Ui/Text.h"

namespace Playtest {
namespace {

std::vector<std::string> OpenForms() {
    std::vector<std::string> names;
    for (const Ref<UIFormLogic>& form : GameModule::UI().GetAllLoadedUIForms())
        names.push_back(std::filesystem::path(form->Form()->assetName).filename());
    return names;
}

/// Turned by whole turns only, within half a degree, such as a wheel's cell that has stopped under its pointer; or,
/// for `upright` false, turned further than that, such as a phone that shakes.
void ExpectUpright(const Line& line, bool upright) {
    line.player.WaitWhile([&]() -> std::string {
        const Ref<Node> node = Player::Find(line.rest);
        if (!node)
            return "there is no such node";
        const float turns = node->Rotation() / 360;
        const float off = std::abs(turns - std::round(turns)) * 360;
        return (off < 0.5f) == upright ? "" : fmt::format("it stands at {} degrees", node->Rotation());
    });
}

/// Waits until no text shown under the node has a fault: `fault` says what is wrong with one, or nothing. With
/// `needsText`, until some text shows there too.
void ExpectEveryText(const Line& line, const std::function<std::string(Text&)>& fault, bool needsText = false) {
    line.player.WaitWhile([&]() -> std::string {
        const Ref<Node> node = Player::Find(line.rest);
        if (!node)
            return "there is no such node";
        std::vector<std::string> faults;
        bool shown = false;
        for (const Ref<Text>& label : node->GetComponentsInChildren<Text>()) {
            if (label->GetText().empty())
                continue;
            shown = true;
            if (std::string found = fault(*label); !found.empty())
                faults.push_back(std::move(found));
        }
        if (needsText && !shown)
            return "it shows no text";
        return fmt::format("{}", fmt::join(faults, ", "));
    });
}

/// Every text shown under the node is set at its full size: best fit has not had to shrink it to fit its box. Within
/// a few percent, as a size that just fits may round down.
void ExpectFullSize(const Line& line) {
    constexpr float Tolerance = 0.97f;
    ExpectEveryText(line, [](Text& label) {
        const float setAt = label.Layout().fontSize;
        return setAt < label.FontSize() * Tolerance
                   ? fmt::format("\"{}\" is set at {:.0f} of its {:.0f}", label.GetText(), setAt, label.FontSize())
                   : std::string();
    });
}

/// Every text shown under the node is set on one line, such as a short label that must not break its words apart.
void ExpectOneLine(const Line& line) {
    ExpectEveryText(line, [](Text& label) {
        const std::size_t lines = label.Layout().lines.size();
        return lines > 1 ? fmt::format("\"{}\" is set on {} lines", label.GetText(), lines) : std::string();
    });
}

/// Every text shown under the node that wraps ends on a line at least a quarter as wide as its widest one, so that no
/// clause or word is left alone below the rest.
void ExpectNoLoneEnd(const Line& line) {
    constexpr float Shortest = 0.25f;
    const auto loneEnd = [](Text& label) {
        const std::vector<TextLine>& lines = label.Layout().lines;
        if (lines.size() < 2)
            return std::string();
        const float widest = std::ranges::max(lines, {}, &TextLine::width).width;
        const TextLine& last = lines.back();
        const std::string_view text = label.GetText();
        const std::size_t from = label.Layout().characters.at(last.firstCharacter).byteOffset;
        return last.width < widest * Shortest ? fmt::format("\"{}\" ends on \"{}\" alone", text, text.substr(from))
                                              : std::string();
    };
    ExpectEveryText(line, loneEnd, true);
}

void ExpectForm(const Line& line, bool open) {
    if (!Templates::Exists(line.Word(0)))
        throw Error("no form has that name");
    line.player.WaitWhile([&] {
        const auto forms = OpenForms();
        const bool isOpen = std::ranges::count(forms, line.Word(0)) > 0;
        return isOpen == open ? "" : fmt::format("the open forms are: {}", fmt::join(forms, ", "));
    });
}

/// What of the other open forms draws level with the form or above it: each shown graphic at its canvas's order, each
/// sprite or particle renderer at its own.
std::vector<std::string> DrawnOver(const UIFormLogic& top) {
    const int floor = top.GetNode().GetComponent<Canvas>()->SortingOrder();
    std::vector<std::string> over;
    const auto note = [&](const Node& node, int order) {
        if (order >= floor)
            over.push_back(fmt::format("{} at {}", node.Path(), order));
    };
    for (const Ref<UIFormLogic>& form : GameModule::UI().GetAllLoadedUIForms()) {
        if (form.Get() == &top || !form->Enabled() || !form->GetNode().ActiveInHierarchy())
            continue;
        for (const Ref<Graphic>& graphic : form->GetComponentsInChildren<Graphic>()) {
            if (graphic->IsActiveAndEnabled())
                note(graphic->GetNode(), graphic->GetComponentInParent<Canvas>()->SortingOrder());
        }
        for (const Ref<Renderer>& renderer : form->GetComponentsInChildren<Renderer>()) {
            if (renderer->IsActiveAndEnabled())
                note(renderer->GetNode(), renderer->SortingOrder());
        }
    }
    return over;
}

void PrintTree(const Node& node, int depth) {
    constexpr int MaxChildrenShown = 40;
    std::string text = std::string(depth * 2, ' ') + node.Name();
    for (const auto& component : node.ComponentList())
        text += fmt::format(" <{}>", ComponentTypes::NameOf(*component));
    if (const Ref<Text> label = node.GetComponent<Text>())
        text += fmt::format(" \"{}\"", label->GetText());
    fmt::print("{}{}\n", text, node.ActiveSelf() ? "" : " (hidden)");
    for (int i = 0; node.ActiveSelf() && i < std::min(node.ChildCount(), MaxChildrenShown); ++i)
        PrintTree(*node.Child(i), depth + 1);
}

/// "90", "15m", "2h" or "1d".
std::int64_t Seconds(std::string text) {
    static const std::map<char, int> Units{{'m', 60}, {'h', 3600}, {'d', 86400}};
    const auto unit = Units.find(text.back());
    if (unit == Units.end())
        return ReadField<std::int64_t>(text);
    text.pop_back();
    return ReadField<std::int64_t>(text) * unit->second;
}

/// "PATH", or "PATH as NAME comes": then the finger comes down in the frame after the game has asked for that form by
/// itself, before it has opened, as one that lands just as a dialog comes; the node must take the tap at that moment.
void Press(const Line& line) {
    constexpr std::string_view As = " as ", Comes = " comes";
    const std::size_t as = line.rest.find(As);
    const std::string_view path = line.rest.substr(0, as);
    if (as == std::string_view::npos)
        return line.player.PressAt(EventSystem::ScreenCenterOf(*line.player.WaitUntilTappable(path)));

    std::string_view name = line.rest.substr(as + As.size());
    if (!name.ends_with(Comes))
        throw Error("say \"PATH as NAME comes\"");
    name.remove_suffix(Comes.size());
    const auto form = ParseEnum<EUIFormType>(name);
    if (!form)
        throw Error("no form has that name");
    line.player.WaitWhile([&]() -> std::string {
        if (UIExtension::HasUIForm(*form))
            return "it is open already";
        return UIExtension::IsExist(*form) ? "" : "the game has not asked for it";
    });
    const Ref<Node> node = Player::Find(path);
    if (!node)
        throw Error("there is no {}", path);
    const Vec2 centre = EventSystem::ScreenCenterOf(*node);
    if (const Ref<Node> taker = EventSystem::ClickTarget(centre); !taker || !taker->IsInside(*node))
        throw Error("a tap on {} would go to {}", node->Path(), taker ? taker->Path() : "nothing");
    line.player.PressAt(centre);
}

Vec2 Point(const Line& line, std::size_t index) {
    return {line.Word<float>(index), line.Word<float>(index + 1)};
}

const Command commands[] = {
    {"wait", [](const Line& line) { line.player.Wait(line.Word<float>(0)); }},
    {"tap", [](const Line& line) { line.player.Tap(line.rest); }},
    {"tap at", [](const Line& line) { line.player.TapAt(Point(line, 0)); }},
    {"press", [](const Line& line) { Press(line); }},
    {"release", [](const Line& line) { line.player.Release(); }},
    {"tap under",
     [](const Line& line) {
         line.player.WaitWhile([&] { return Player::Find(line.rest) ? "" : "it is not there"; });
         line.player.TapAt(EventSystem::ScreenCenterOf(*Player::Find(line.rest)));
     }},
    {"tap twice",
     [](const Line& line) {
         const Ref<Node> node = line.player.WaitUntilTappable(line.rest);
         const Vec2 centre = EventSystem::ScreenCenterOf(*node);
         for (int i = 0; i < 2; ++i) {
             if (const Ref<Node> taker = EventSystem::ClickTarget(centre))
                 EventSystem::ExecuteClick(*taker);
         }
         line.player.Step();
     }},
    {"double click",
     [](const Line& line) {
         const Ref<Node> node = line.player.WaitUntilTappable(line.From(1));
         line.player.DoubleClickAt(EventSystem::ScreenCenterOf(*node), line.Word<int>(0));
     }},
    {"tap both",
     [](const Line& line) {
         const Vec2 first = EventSystem::ScreenCenterOf(*line.player.WaitUntilTappable(line.Word(0)));
         const Vec2 second = EventSystem::ScreenCenterOf(*line.player.WaitUntilTappable(line.Word(1)));
         for (const Vec2 centre : {first, second}) {
             if (const Ref<Node> taker = EventSystem::ClickTarget(centre))
                 EventSystem::ExecuteClick(*taker);
         }
         line.player.Step();
     }},
    {"drag", [](const Line& line) { line.player.Drag(Point(line, 0), Point(line, 2), 0.3f); }},
    {"type",
     [](const Line& line) {
         Input::FeedKey(Key::SelectAll);
         Input::FeedKey(Key::Backspace);
         Input::FeedText(line.rest);
         Input::FeedKey(Key::Enter);
         line.player.Step(2);
     }},

    {"expect form", [](const Line& line) { ExpectForm(line, true); }},
    {"expect no form", [](const Line& line) { ExpectForm(line, false); }},
    {"expect on top",
     [](const Line& line) {
         line.player.WaitWhile([&]() -> std::string {
             const auto forms = GameModule::UI().GetAllLoadedUIForms();
             const auto top = std::ranges::find_if(forms, [&](const Ref<UIFormLogic>& form) {
                 return std::filesystem::path(form->Form()->assetName).filename() == line.Word(0);
             });
             if (top == forms.end())
                 return "it is not open";
             const std::vector<std::string> over = DrawnOver(**top);
             return over.empty() ? "" : fmt::format("drawn over it: {}", fmt::join(over, ", "));
         });
     }},
    {"expect node",
     [](const Line& line) { line.player.WaitWhile([&] { return Player::Find(line.rest) ? "" : "it is not there"; }); }},
    {"expect no node",
     [](const Line& line) { line.player.WaitWhile([&] { return Player::Find(line.rest) ? "it is there" : ""; }); }},
    {"expect text",
     [](const Line& line) {
         line.player.WaitWhile([&]() -> std::string {
             const Ref<Node> node = Player::Find(line.Word(0));
             if (!node)
                 return "there is no such node";
             std::vector<std::string> texts;
             for (const Ref<Text>& label : node->GetComponentsInChildren<Text>())
                 texts.push_back(label->GetText());
             return std::ranges::count(texts, line.From(1)) ? "" : fmt::format("it shows: {}", fmt::join(texts, " | "));
         });
     }},
    {"expect buzzes",
     [](const Line& line) {
         const int buzzes = line.player.TakeBuzzes();
         if (buzzes != ParseNumber<int>(line.rest).value_or(-1))
             throw Error("the device was asked to vibrate {} times", buzzes);
     }},
    {"expect full size", ExpectFullSize},
    {"expect one line", ExpectOneLine},
    {"expect no lone end", ExpectNoLoneEnd},
    {"expect upright", [](const Line& line) { ExpectUpright(line, true); }},
    {"expect tilted", [](const Line& line) { ExpectUpright(line, false); }},

    {"tree",
     [](const Line& line) {
         for (const Ref<Node>& root : line.Has(0) ? std::vector{Player::Find(line.rest)} : Scene::Top().Children())
             PrintTree(*root, 0);
     }},
    {"screenshot",
     [](const Line& line) {
         std::filesystem::create_directories(line.screenshotFolder);
         line.player.Host().Screenshot(line.screenshotFolder / (line.Word(0) + ".png"));
     }},

    {"clock", [](const Line& line) { WallClock::Shift(Seconds(line.Word(0))); }},
    {"pause", [](const Line& line) { line.player.TheEngine().SetPaused(true); }},
    {"resume", [](const Line& line) { line.player.TheEngine().SetPaused(false); }},
    {"restart",
     [](const Line& line) {
         line.player.Restart([&](Player::Options& options) {
             for (std::size_t i = 0; line.Has(i); ++i) {
                 const std::string word = line.Word(i);
                 if (const auto sides = Split(word, 'x'); sides.size() == 2) {
                     options.width = ReadField<int>(sides[0]);
                     options.height = ReadField<int>(sides[1]);
                 } else {
                     options.wallClock += Seconds(word);
                 }
             }
         });
     }},
    {"write", [](const Line& line) { WriteFileAtomically(line.player.DataFolder() / line.Word(0), line.From(1)); }},
    {"language",
     [](const Line& line) {
         if (!Localization::SetLanguage(line.rest))
             throw Error("the languages are {}", fmt::join(Localization::Languages(), ", "));
         Vemtora::GameEvent::Send(GameMain::Events::GameLanguageChangeNotify);
     }},
};

} // namespace
} // namespace Playtest
