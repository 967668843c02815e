#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Core/EnumNames.h"
#include "Platform/Render/Sprite.h"
#include "Platform/Scene/Node.h"

#include <optional>

namespace Platform {
class Fields;
}

// The guides as data: the records of assets/Data/NewUserGuideConfig.xml, which docs/GUIDE.md describes.
namespace GameLogic {

/// The names are stored in saves, as the ids of finished guides.
enum class NewUserGuideType { Must, ScrewGuideFirst, FashioPass };
ENUM_NAMES(NewUserGuideType, Must, ScrewGuideFirst, FashioPass);

enum class GuidePointerType { Finger, Arrow };
ENUM_NAMES(GuidePointerType, Finger, Arrow);

/// `Panel` reads a step's root as a form's name; any other number reads it as a tag.
enum class GuideUITargetType { Panel };
ENUM_NAMES(GuideUITargetType, Panel);

/// What can show or end a step.
enum class TriggerMoment {
    None = 0,
    PageOpenEnd = 2,
    PageOnCloseEnd = 4,
    PageOnClose,
    PageOpen,
    UIClick,
    SceneTransitionStart,
    PlotPlayOver,
    SceneTransitionEnd,
    SceneTransitionFinish,
    ClickTaskItem,
    ClickBtn,
    InitPassListFinished,
};
ENUM_NAMES(TriggerMoment, None, PageOpenEnd, PageOnCloseEnd, PageOnClose, PageOpen, UIClick, SceneTransitionStart,
           PlotPlayOver, SceneTransitionEnd, SceneTransitionFinish, ClickTaskItem, ClickBtn, InitPassListFinished);

struct TriggerCondition {
    TriggerMoment trigger = TriggerMoment::None;
    /// Blank matches any.
    std::string argument;

    bool Match(TriggerMoment moment, std::string_view args) const;
    void Describe(Fields& fields);
};

/// One spoken line.
struct GuideDialogue {
    /// A text key. Without it the line has neither name nor portrait.
    std::string characterName;
    std::string characterAvatar;
    /// From the middle of a screen of the reference height.
    float dialogOffsetY = 0;
    /// The speaker stands on the right.
    bool mirror = false;
    std::string languageId;
    /// Text keys, whose translations fill {0}, {1} ...
    std::vector<std::string> languageArgs;

    bool HasLine() const;
    /// Nothing without a line. A text that does not format is logged and given as it is.
    std::optional<std::string> GetDialogueTxt() const;
    SpritePtr GetCharacterSprite() const;
    std::string GetCharacterName() const;
    void Describe(Fields& fields);
};

/// A step waits for its start, speaks its `plotDialogues`, and then points at its target until its end.
struct NewUserStepData {
    std::string stepId;
    std::string stepRemark;
    bool skipEnable = false;
    bool needGuideMaskBg = true;

    // Seconds. Input is blocked during all three.
    float waitTimeToInGuide = 0;
    float waitTimeToNext = 0;
    float waitTimeToClickAnyWhere = 0;

    bool closeByClickAnyWhere = false;
    bool useGuideMonologue = false;
    std::vector<GuideDialogue> plotDialogues;
    /// Shown while pointing.
    GuideDialogue guideDialogue;

    /// With `None` the step shows as soon as it is the current one.
    TriggerCondition startCondition;
    TriggerCondition endCondition;

    GuideUITargetType uiTargetType = GuideUITargetType::Panel;
    std::string uiRoot;
    /// Under the root: what is lifted above the shade, and what the pointer is on.
    std::string uiTargetName;
    std::string pointerUITargetName;

    bool enabledShowPointer = true;
    GuidePointerType pointerType = GuidePointerType::Finger;
    float pointerSize = 1;
    float pointerOffsetX = 0;
    float pointerOffsetY = 0;
    /// The pointed node is pressed for a player who hesitates.
    bool autoButtonClick = true;
    /// A note for the author; no step opens a form.
    std::string openUIForm;

    bool MatchStartCondition(TriggerMoment moment, std::string_view args) const;
    bool MatchEndCondition(TriggerMoment moment, std::string_view args) const;

    /// While the form of `uiRoot` is not open, the node that the start condition's argument names stands in for it.
    Ref<Node> GetSearchRoot() const;

    // Checks of `uiTargetName` for authoring tools.
    bool IsTargetEmpty() const { return uiTargetName.empty(); }
    std::string GetTargetName() const;
    bool IsTargetNum() const;
    /// Only capitals and underscores.
    bool IsTargetMaxString() const;
    bool IsTargetUI() const;

    void Describe(Fields& fields);
};

struct NewUserGuideData {
    /// A disabled guide cannot be started, but still follows its predecessor in the compulsory chain.
    bool Enable = true;
    /// A note for the author; skipping is allowed step by step.
    bool skipEnable = false;
    std::string guideId;
    std::string guideRemark;
    NewUserGuideType guideType = NewUserGuideType::Must;
    /// For a `Must` guide its number n in the chain, which goes on with the id "Must" and n + 1.
    std::string guideArgument;
    std::vector<NewUserStepData> steps;

    void Describe(Fields& fields);
};

struct NewUserGuideConfig {
    std::string Remark = "每个字段有Tips提示";
    std::vector<NewUserGuideData> GuideData;

    void Describe(Fields& fields);
};

/// A request to start a guide.
struct FunctionalGuideArgs {
    NewUserGuideType GuideType = NewUserGuideType::Must;
    std::string GuideArg;

    std::string GuideId() const { return std::string(EnumName(GuideType)) + GuideArg; }
};

} // namespace GameLogic
