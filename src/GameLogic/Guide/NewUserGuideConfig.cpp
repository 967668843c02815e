/*
 * Answers the questions that a guide's configured steps raise while it runs: whether a trigger
 * fits, what a line says and who says it, and where to look for the target. The `Describe` methods
 * bind the fields by name, and the other methods only read them. Blank settings have meanings of
 * their own: any argument for a trigger, no speaker for a line, no search root for a step.
 */
#include "GameLogic/Guide/NewUserGuideConfig.h"

#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Localization/LocalizationSet.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "Platform/Core/Log.h"
#include "Platform/Scene/Scene.h"

namespace GameLogic {
namespace {

bool IsBlank(std::string_view text) {
    return Trim(text).empty();
}

// Empty text passes for any set of characters, which `IsTargetNum` and `IsTargetMaxString`
// inherit.
bool HasOnly(std::string_view text, std::string_view characters) {
    return text.find_first_not_of(characters) == std::string_view::npos;
}

} // namespace

bool TriggerCondition::Match(TriggerMoment moment, std::string_view args) const {
    // A blank argument accepts whatever comes with the moment. Any other must be equal to the
    // letter, with case and spaces counting.
    return moment == trigger && (IsBlank(argument) || argument == args);
}

void TriggerCondition::Describe(Fields& fields) {
    fields("trigger", trigger)("argument", argument);
}

bool GuideDialogue::HasLine() const {
    return !IsBlank(languageId);
}

std::optional<std::string> GuideDialogue::GetDialogueTxt() const {
    if (!HasLine())
        return std::nullopt;
    const std::string pattern = LocalizationSet::FormatStringByKeyNoWarning(languageId);
    // Without arguments the pattern is returned as it is and never goes through the formatter.
    if (languageArgs.empty() || IsBlank(pattern))
        return pattern;

    // The arguments are localization keys too, so each is translated before it goes into the
    // pattern.
    std::vector<FormatArgument> arguments;
    for (const std::string& key : languageArgs)
        arguments.emplace_back(LocalizationSet::FormatStringByKey(key));
    const std::optional<std::string> line = CompositeFormat(pattern, arguments);
    if (!line)
        Log::Error("多语言错误:{}", languageId);
    // A pattern that can't be formatted is logged and shown unfilled, so the player still gets a
    // line.
    return line.value_or(pattern);
}

SpritePtr GuideDialogue::GetCharacterSprite() const {
    // The speaker's name decides, not the avatar: a line without a name has no portrait even when
    // an avatar is set.
    return IsBlank(characterName) ? nullptr : ResourceHelper::LoadFeedBackAvatarSprite(characterAvatar);
}

std::string GuideDialogue::GetCharacterName() const {
    return IsBlank(characterName) ? std::string() : LocalizationSet::FormatStringByKey(characterName);
}

void GuideDialogue::Describe(Fields& fields) {
    fields("characterName", characterName)("characterAvatar", characterAvatar)("dialogOffsetY", dialogOffsetY);
    fields("mirror", mirror)("languageId", languageId)("languageArgs", languageArgs);
}

bool NewUserStepData::MatchStartCondition(TriggerMoment moment, std::string_view args) const {
    return startCondition.Match(moment, args);
}

bool NewUserStepData::MatchEndCondition(TriggerMoment moment, std::string_view args) const {
    return endCondition.Match(moment, args);
}

// What `uiRoot` means depends on the target type: the name of a form for a panel, a scene tag for
// the others. An empty result means that there is nowhere to search.
Ref<Node> NewUserStepData::GetSearchRoot() const {
    if (IsBlank(uiRoot))
        return {};
    if (uiTargetType != GuideUITargetType::Panel)
        return Scene::FindWithTag(uiRoot);
    if (const auto type = ParseEnum<EUIFormType>(uiRoot)) {
        if (const Ref<UGuiForm> form = UIExtension::GetUIForm(*type))
            return form->GetNode();
    }
    // Reached when `uiRoot` names no known form, or one that `GetUIForm` doesn't return. The start
    // condition's argument then serves as the name of a scene node.
    return IsBlank(startCondition.argument) ? Ref<Node>() : Scene::Find(startCondition.argument);
}

// Keeps what follows the last slash: "Panel/List/BtnOk" gives "BtnOk", and a name without a slash
// is returned whole.
std::string NewUserStepData::GetTargetName() const {
    const std::size_t slash = uiTargetName.rfind('/');
    return slash == std::string::npos ? uiTargetName : uiTargetName.substr(slash + 1);
}

bool NewUserStepData::IsTargetNum() const {
    return HasOnly(uiTargetName, "0123456789");
}

bool NewUserStepData::IsTargetMaxString() const {
    return HasOnly(uiTargetName, "ABCDEFGHIJKLMNOPQRSTUVWXYZ_");
}

// The spelling of the name tells the kinds apart: "120" is a number and "TASK_ITEM" a capital
// string, while "BtnOk" and "BTN_1" fit neither and count as UI. An empty name fits both of the
// others, so it is not UI.
bool NewUserStepData::IsTargetUI() const {
    return !IsTargetNum() && !IsTargetMaxString();
}

void NewUserStepData::Describe(Fields& fields) {
    fields("stepId", stepId)("stepRemark", stepRemark)("skipEnable", skipEnable)("needGuideMaskBg", needGuideMaskBg);
    fields("waitTimeToInGuide", waitTimeToInGuide)("waitTimeToNext", waitTimeToNext);
    fields("waitTimeToClickAnyWhere", waitTimeToClickAnyWhere)("closeByClickAnyWhere", closeByClickAnyWhere);
    fields("useGuideMonologue", useGuideMonologue)("plotDialogues", plotDialogues)("guideDialogue", guideDialogue);
    fields("startCondition", startCondition)("endCondition", endCondition);
    fields("uiTargetType", uiTargetType)("uiRoot", uiRoot)("uiTargetName", uiTargetName);
    fields("pointerUITargetName", pointerUITargetName)("enabledShowPointer", enabledShowPointer);
    fields("pointerType", pointerType)("pointerSize", pointerSize);
    fields("pointerOffsetX", pointerOffsetX)("pointerOffsetY", pointerOffsetY);
    fields("autoButtonClick", autoButtonClick)("openUIForm", openUIForm);
}

void NewUserGuideData::Describe(Fields& fields) {
    fields("Enable", Enable)("skipEnable", skipEnable)("guideId", guideId)("guideRemark", guideRemark);
    fields("guideType", guideType)("guideArgument", guideArgument)("steps", steps);
}

void NewUserGuideConfig::Describe(Fields& fields) {
    fields("Remark", Remark)("GuideData", GuideData);
}

} // namespace GameLogic
