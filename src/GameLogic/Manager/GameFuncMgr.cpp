/*
 * Decides whether a function may be shown, entered or marked with a red point, and opens its form
 * or link. Two sources are combined: the function's table row, which is tested first, and the
 * rules that its feature registered through SetRules. Lookups of rules go through RulesOf, which
 * makes sure that the features are wired before it reads the map. Showing and entering share one
 * row test, IsOpenAt, and differ in the threshold they pass to it.
 */
#include "GameLogic/Manager/GameFuncMgr.h"

#include "GameBase/Utils.h"
#include "GameLogic/Data/Wiring.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Localization/LocalizationSet.h"
#include "GameMain/DeploymentSettings.h"
#include "GameMain/GameModule.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/Network/GameData.h"
#include "Platform/Host/Shell.h"

#include <map>

namespace GameLogic::GameFuncMgr {
namespace {

using Func = EGameFuncType;

PerRun<std::map<Func, FunctionRules>> rules;

// Null when the feature registered nothing. The pointer leads into the map and stays valid while
// other functions are added, since a std::map does not move its elements.
const FunctionRules* RulesOf(Func type) {
    Wiring::EnsureWired();
    const auto found = rules->find(type);
    return found == rules->end() ? nullptr : &found->second;
}

/// `playerLevel` is the threshold for a row that unlocks by the player's level.
bool IsOpenAt(const DRGameFunc* row, int DRGameFunc::*playerLevel) {
    // An Open below 1 shuts the function whatever its unlock condition says.
    if (!row || row->Open < 1)
        return false;
    // A threshold below 1 asks for no level. With PreUnlockValue 5 and UnlockValue1 8, the
    // function is shown from player level 5 and can be entered from 8.
    if (row->UnlockCdt == EGameFuncUnLockType::Level)
        return row->*playerLevel < 1 || GameData::IsLevelReached(row->*playerLevel);
    // Here the passed member is ignored: PreUnlockValue gates both showing and entering, so the
    // row opens for both at the same level.
    if (row->UnlockCdt == EGameFuncUnLockType::LevelId)
        return row->PreUnlockValue < 1 || GameData::IsLevelProgressReached(row->PreUnlockValue);
    return true;
}

// The type's text is part of the saved key, so changing that text would make a preview already
// seen count as unseen.
std::string PreviewKey(GameConfig::ActivityType type) {
    return fmt::format("ActivityPreview_{}", Utils::EnumToString(type));
}

std::vector<const DRGameFunc*> RowsAt(EGameFuncPos position) {
    auto rows = TableMgr::Table().TbGameFunc().FindAll([=](const DRGameFunc& row) { return row.Position == position; });
    // Stable, so rows of equal weight keep the order in which the table gave them.
    std::ranges::stable_sort(rows, {}, &DRGameFunc::SortWeight);
    return rows;
}

/// The deployment's address for a community link; null for every other function.
const std::string* CommunityLink(Func type) {
    switch (type) {
    case Func::CommuFB:
        return &Deployment().communityPageUrl;
    case Func::CommuFBG:
        return &Deployment().communityGroupUrl;
    case Func::CommuInst:
        return &Deployment().communityPhotosUrl;
    case Func::CommuDiscord:
        return &Deployment().communityChatUrl;
    default:
        return nullptr;
    }
}

} // namespace

const DRGameFunc* GetData(Func functionType) {
    return TableMgr::Table().TbGameFunc().GetOrDefault(functionType);
}

bool IsCanShowFunction(Function function) {
    // This also turns away a null row, so the code below may use function.row freely. The enter
    // test relies on the same, and the red point relies on the enter test.
    if (!IsOpenAt(function.row, &DRGameFunc::PreUnlockValue))
        return false;

    const FunctionRules* own = RulesOf(function.row->Id);
    return !own || !own->canShow || own->canShow();
}

bool IsCanEnterFunction(Function function) {
    if (!IsOpenAt(function.row, &DRGameFunc::UnlockValue1))
        return false;

    const FunctionRules* own = RulesOf(function.row->Id);
    return !own || !own->canEnter || own->canEnter();
}

bool IsNeedShowRedPoint(Function function) {
    if (!IsCanEnterFunction(function))
        return false;

    const FunctionRules* own = RulesOf(function.row->Id);
    return own && own->redPoint && own->redPoint();
}

std::string GetFunctionName(Function function) {
    if (!function.row)
        return {};
    const std::string& key = function.row->NameLocalId;
    const std::string name = key.empty() ? key : LocalizationSet::FormatStringByKey(key);
    // A text equal to its key counts as untranslated, just like an empty one, and the type's name
    // stands in for it.
    return name.empty() || name == key ? std::string(Utils::EnumToString(function.row->Id)) : name;
}

std::vector<const DRGameFunc*> GetUnlockFunctionList(EGameFuncPos position) {
    std::vector<const DRGameFunc*> rows = RowsAt(position);
    std::erase_if(rows, [](const DRGameFunc* row) { return !IsCanShowFunction(row); });
    return rows;
}

std::vector<const DRGameFunc*> GetBottomFuncList() {
    return RowsAt(EGameFuncPos::BottomTab);
}

int64_t GetTimeRemainSeconds(const DRGameFunc* data) {
    return data && data->Style == EGameFuncStyle::Timer ? GetTimeRemainSeconds(data->Id) : 0;
}

int64_t GetTimeRemainSeconds(Func functionType) {
    const FunctionRules* own = RulesOf(functionType);
    return own && own->secondsLeft ? own->secondsLeft() : Utils::GetTodayRemainingSeconds();
}

bool TestOpenFunctionPreview(Function function) {
    if (!IsCanShowFunction(function))
        return false;
    UIExtension::OpenUIForm(EUIFormType::UIActivityPreview, function.row);
    return true;
}

bool TestOpenFunction(Function function, bool autoOpen, std::any userData) {
    UIExtension::TryCloseUIFrom(EUIFormType::UnlockFeatureGuide);
    if (!IsCanEnterFunction(function))
        return false;

    const DRGameFunc& row = *function.row;
    if (const std::string* link = CommunityLink(row.Id)) {
        // The deployment's address wins and the row's ParamStr is the fallback. With both empty
        // nothing opens and the result is false. A community function never goes on to the form
        // below.
        const std::string& url = link->empty() ? row.ParamStr : *link;
        return !url.empty() && OpenUrl(url);
    }

    // ParamStr must name a form even for a function whose rules put their own form in its place,
    // since the call ends here otherwise.
    std::optional<EUIFormType> form = Utils::TryParseEnum<EUIFormType>(row.ParamStr);
    if (!form)
        return false;
    if (const FunctionRules* own = RulesOf(row.Id); own && own->ownForm) {
        form = own->ownForm;
        // What the caller passed as userData is dropped, because a feature's own form expects the
        // bool.
        userData = autoOpen;
    }
    // A function whose screen is not there opens nothing, and must not say otherwise: the auto-open chain would count
    // it as shown and stop there on every check.
    if (!UIExtension::CanBeShown(*form))
        return false;
    return UIExtension::OpenUIForm(*form, std::move(userData)).has_value();
}

// Replaces the whole set: a second registration for the same function keeps none of the first
// one's rules.
void SetRules(Func functionType, FunctionRules functionRules) {
    (*rules)[functionType] = std::move(functionRules);
}

GameConfig::ActivityType GetActivityType(Function function) {
    const FunctionRules* own = function.row ? RulesOf(function.row->Id) : nullptr;
    return own ? own->activity : GameConfig::ActivityType::UnKnown;
}

bool IsActivityNeedPreview(Function function) {
    // UnKnown also stands for a missing row, so the test against it must come before the row is
    // read.
    const GameConfig::ActivityType type = GetActivityType(function);
    // Equal thresholds leave no stretch in which the function is shown but not yet enterable, so
    // there is nothing to preview: 5 and 8 qualify, 5 and 5 do not. The saved flag then ends it
    // after SetActivityPreviewed.
    return type != GameConfig::ActivityType::UnKnown && function.row->UnlockValue1 != function.row->PreUnlockValue &&
           GameModule::Setting().GetInt(PreviewKey(type)) == 0;
}

void SetActivityPreviewed(GameConfig::ActivityType type) {
    GameModule::Setting().SetInt(PreviewKey(type), 1);
    // It comes after a commit, in the middle of a frame.
    GameModule::Setting().SaveSoon();
}

bool IsValidSpecialLand() {
    return GameData::Instance().GetVersionMode() == VersionModeApprove;
}

} // namespace GameLogic::GameFuncMgr
