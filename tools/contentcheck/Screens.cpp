/*
 * Looks for names that lead nowhere: text keys, sounds, nodes, templates and forms that a
 * localization file, an asset, a table row or a source file mentions. CheckTexts, CheckTemplates,
 * CheckForms and CheckSources do not call each other, and report through a Place that names the
 * file or row. CheckTemplates sends a whole template's node tree through CheckTree, and shares
 * RequireSounds with CheckSources; the scans of raw text collect their names with Matches.
 * RequireText is a member of Place, so the plot and table checks use it too.
 */
#include "Checks.h"

#include "GameBase/Utils.h"
#include "GameMain/GameModule.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbDRUIForm.h"
#include "GameProto/GenConfig/TbGameFunc.h"
#include "GameProto/GenConfig/TbSound.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Animation/Sequence.h"
#include "Platform/Animation/SkeletonData.h"
#include "Platform/Core/Files.h"
#include "Platform/Framework/UIComponent.h"
#include "Platform/Scene/Templates.h"
#include "Platform/Text/Localization.h"
#include "Platform/Ui/Text.h"

#include <re2/re2.h>

namespace ContentCheck {
namespace {

using TableMgr::Table;
using enum EUIFormType;

/// Where flights land, by the template that has to keep the path.
constexpr std::pair<const char*, const char*> FlightTargets[] = {
    {"UIMain", "UIMainTopBar/Coin/Image_CoinBg/Image_Coin"},
    {"UIMain", "UIMainTopBar/Diamond/Image_DiamondBg/Image_Diamond"},
    {"UIMain", "UIMainTopBar/Live/Image_LiveBg/Image_Live"},
    {"UIMain", "UIMainTopBar/Level/UIMainTopBarLevel"},
    {"UIMain", "BottomArea/Buttons/Play/Button_Play"},
    {"ScrewScene", "Bottom/CoilBtn/unlock/Image"},
    {"ScrewScene", "Bottom/ClearBtn/unlock/Image"},
    {"ScrewScene", "Bottom/HammerBtn/unlock/Image"},
    {"ScrewScene", "Bottom/RefreshBtn/unlock/Image"},
};

/// Forms that stay open for long, or that are queued by an exclusive form which then waits for them. Were one of them
/// exclusive too, neither would ever close.
constexpr EUIFormType NeverExclusive[] = {
    UIMain,          UIScrewTopBar,      UnlockFeatureGuide,  UINewGuideMask,    UINetErrTip,
    UIAlert,         UILoading,          UISimpleReward,      UISimpleRewardFly, UIMailDetail,
    UISettingRename, UISettingFeedback,  UISettingHead,       UISettingLanguage, UICDKey,
    UIMoreLive,      UILevelChestReward, UIDiamondUseConfirm, UIBuyAlert,        UILoginFailed,
    UILoginProgress, UINoNetWorkTip,     UINotificationSwitch};

/// Forms that open over another and keep it open: were both exclusive, each would wait for the other.
constexpr std::pair<EUIFormType, EUIFormType> OpensOver[] = {
    {UIBuyAccessory, UIHumanDress}, {UIBuyAccessory, UIHouseDress}, {UIMoreCoin, UITaskPanel},
    {UIStoryReview, UIStory},       {UIHumanDress, UIStoryReview},  {UIHouseDress, UIStoryReview}};

/// Every match of the pattern's one group.
std::set<std::string> Matches(const std::string& text, const RE2& pattern) {
    // A set drops repeats and order, so CheckTexts can compare two texts whatever their word
    // order: "{1} of {0}" and "{0}: {1}" both give "0" and "1".
    std::set<std::string> found;
    // FindAndConsume moves rest past each match, which is what ends the loop. A pattern must
    // therefore have one group and never match empty text.
    re2::StringPiece rest(text);
    for (std::string match; RE2::FindAndConsume(&rest, pattern, &match);)
        found.insert(match);
    return found;
}

/// The sound keys that a source or a template names outright, as "audio_..." in quotes.
void RequireSounds(const Place& place, const std::string& text) {
    // The closing quote must follow a lowercase letter, so "audio_win" is looked up, while
    // "audio_win_" and "audio_win1" are passed over.
    static const RE2 soundKey(R"re("(audio_\w*[a-z])")re");
    for (const std::string& key : Matches(text, soundKey))
        place.Require(std::ranges::count(Table().TbSound().DataList(), key, &DRSound::AssetKey), "no sound {}", key);
}

void CheckTree(const Place& place, const Node& root) {
    // Inactive nodes are included throughout, so parts that start hidden are checked as well.
    for (const Ref<Text>& label : root.GetComponentsInChildren<Text>(Inactive::Include))
        place.RequireText(label->Key());
    for (const Ref<Animator>& animator : root.GetComponentsInChildren<Animator>(Inactive::Include)) {
        if (!animator->Clips())
            continue;
        for (const AnimationClip& clip : animator->Clips()->clips) {
            for (const AnimationClip::Track& track : clip.tracks) {
                // A track's path is looked up from the animator's own node, so the same clip can
                // pass under one animator and fail under another. The failure's text goes in as an
                // argument, not as the format, so braces in it do no harm.
                place.Require(bool(animator->GetNode().Find(track.path)), "{}",
                              track.place.Failure(fmt::format("there is no node {}", track.path)).what());
            }
        }
    }
    // A scene that waits for its sequence's end would hold the player for as long as it lasts.
    constexpr double LongestSequenceSeconds = 3600;
    for (const Ref<SequenceDirector>& director : root.GetComponentsInChildren<SequenceDirector>(Inactive::Include)) {
        place.Try([&] { director->Check(); });
        place.Require(director->Duration() <= LongestSequenceSeconds, "its sequence {} lasts {:g} s, over an hour",
                      director->GetSequence() ? director->GetSequence()->name : "", director->Duration());
    }
}

/// A template with parameters is a part of others, and is checked where they use it.
bool IsOnlyAPart(const AssetFile& file) {
    // Only the root's direct children count; a Param deeper down does not make the template a
    // part.
    return std::ranges::count(DataNode::Load(file.name).children, "Param", &DataNode::tag) > 0;
}

} // namespace

void Place::RequireText(std::string_view key) const {
    // An empty key passes, so callers can hand over optional keys without a test of their own.
    Require(key.empty() || Localization::Has(key), "there is no text {}", key);
}

void CheckTexts() {
    for (const std::string& error : Localization::SourceErrors())
        ReportFault(error);
    // Takes just the number after the brace, so "{0}" and "{0:N2}" count as the same argument.
    const RE2 argument(R"(\{(\d+))");
    for (const AssetFile& file : Assets::List("Localization", ".tsv")) {
        const std::string content = ReadFile(file.path);
        for (const std::string_view line : Split(content, '\n')) {
            const auto columns = Split(line, '\t');
            // Column 0 is the key and column 1 the text that the later columns are measured
            // against. A line with fewer than three columns has nothing to compare, and the loop
            // never reaches columns[1].
            for (std::size_t i = 2; i < columns.size(); ++i) {
                Place{file.name}.Require(Matches(std::string(columns[i]), argument) ==
                                             Matches(std::string(columns[1]), argument),
                                         "the texts of {} take different arguments", columns[0]);
            }
        }
    }
}

void CheckTemplates() {
    for (const AssetFile& file : Assets::List("Animations", ".xml")) {
        Place{file.name}.Try([&] {
            // The root's tag picks the loader. Both want the name without its folder:
            // "Animations/Door" becomes "Door", and a name without a slash stays whole, since npos
            // + 1 wraps to 0.
            if (DataNode::Load(file.name).tag == "Skeleton")
                SkeletonData::Load(file.name.substr(file.name.find('/') + 1));
            else
                ClipSet::Load(file.name.substr(file.name.find('/') + 1));
        });
    }
    for (const AssetFile& file : Assets::List("Sequences", ".xml"))
        Place{file.name}.Try([&] { SequenceAsset::Load(file.name.substr(file.name.find('/') + 1)); });
    for (const AssetFile& file : Assets::List("Templates", ".xml")) {
        const Place place{file.name};
        // Sounds are sought in the raw text, so templates that are only parts have theirs checked
        // here too.
        RequireSounds(place, ReadFile(file.path));
        place.Try([&] {
            // The test loads the file itself, so it stays inside Try along with the check.
            if (!IsOnlyAPart(file))
                Templates::Check(file.name, [&](const Node& root) { CheckTree(place, root); });
        });
    }
    for (const auto& [name, path] : FlightTargets) {
        const Place place{name};
        place.Try([&] {
            Templates::Check(name, [&](const Node& root) {
                place.Require(bool(root.FindDescendant(path, Inactive::Include)), "the flight target {} is gone", path);
            });
        });
    }
}

void CheckForms() {
    for (const DRUIForm& row : Table().TbDRUIForm().DataList()) {
        const Place place{fmt::format("TbDRUIForm, row {}", row.AssetName)};
        place.Require(bool(GameModule::UI().GetUIGroup(row.UIGroupName)), "there is no group {}", row.UIGroupName);
        place.Require(!row.Mutex || std::ranges::count(NeverExclusive, row.Id) == 0,
                      "it and another exclusive form would wait on each other");
        // Rewards may be granted while their popup shows; a second one must not be dropped with its close action.
        place.Require(row.Id != UISimpleReward || row.AllowMultiInstance, "a second reward popup would not open");
        place.Try([&] {
            Templates::Check(row.AssetName, [&](const Node& root) {
                place.Require(bool(root.GetComponent<UIFormLogic>()), "its template is no form");
            });
        });
    }
    for (const auto& [over, under] : OpensOver) {
        const DRUIForm* top = Table().TbDRUIForm().GetOrDefault(over);
        const DRUIForm* bottom = Table().TbDRUIForm().GetOrDefault(under);
        // A pair with a missing row is skipped, since there is no Mutex to compare.
        if (top && bottom)
            Place{fmt::format("TbDRUIForm, row {}", top->AssetName)}.Require(
                !top->Mutex || !bottom->Mutex, "it opens over {}, and both are exclusive", bottom->AssetName);
    }
    for (const DRGameFunc& row : Table().TbGameFunc().DataList()) {
        // A parameter is read as a form's name only if it starts with "UI", and only for functions
        // that are open.
        if (row.Open > 0 && row.ParamStr.starts_with("UI")) {
            Place{fmt::format("TbGameFunc, row {}", int(row.Id))}.Require(
                Table().TbDRUIForm().GetOrDefault(Utils::StringToEnum<EUIFormType>(row.ParamStr)),
                "it is open, but its form {} has no row", row.ParamStr);
        }
    }
}

void CheckSources(const std::filesystem::path& folder) {
    // Only a literal that is a whole argument counts: SetKey("title") is checked, but
    // Translate("item_" + id) is not, since a comma or a closing parenthesis must follow the
    // quote.
    const RE2 textKey(R"re((?:FormatStringByKey\w*|GetLocalize|SetKey|Translate)\("(\w+)"[,)])re");
    const RE2 templateName(R"re((?:Templates::Instantiate|LoadPrefab)\("([\w/]+)"[,)])re");
    // Files of every extension are read, so the folder should hold sources alone.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        const Place place{entry.path().string()};
        const std::string code = ReadFile(entry.path());
        for (const std::string& key : Matches(code, textKey))
            place.RequireText(key);
        RequireSounds(place, code);
        for (const std::string& name : Matches(code, templateName))
            place.Require(Templates::Exists(name), "there is no template {}", name);
    }
}

} // namespace ContentCheck
