#include "GameLogic/Manager/GameFuncMgr.h"

#include "GameBase/Utils.h"
#include "GameLogic/Data/TableConfigHelper.h"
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

const FunctionRules* RulesOf(Func type) {
    Wiring::EnsureWired();
    const auto found = rules->find(type);
    return found == rules->end() ? nullptr : &found->second;
}

/// `playerLevel` is the threshold for a row that unlocks by the player's level.
bool IsOpenAt(const DRGameFunc* row, int DRGameFunc::*playerLevel) {
    if (!row || row->Open < 1)
        return false;
    if (row->UnlockCdt == EGameFuncUnLockType::Level)
        return row->*playerLevel < 1 || GameData::IsLevelReached(row->*playerLevel);
    if (row->UnlockCdt == EGameFuncUnLockType::LevelId)
        return row->PreUnlockValue < 1 || GameData::IsLevelProgressReached(row->PreUnlockValue);
    return true;
}

std::string PreviewKey(GameConfig::ActivityType type) {
    return fmt::format("ActivityPreview_{}", Utils::EnumToString(type));
}

int64_t SeasonSecondsLeft() {
    const auto pass = GameData::Instance().GetFashionPassInfo();
    return pass ? std::max<int64_t>(pass->info().endts() - Utils::GetServerSeconds(), 0) : 0;
}

std::vector<const DRGameFunc*> RowsAt(EGameFuncPos position) {
    auto rows = TableMgr::Table().TbGameFunc().FindAll([=](const DRGameFunc& row) { return row.Position == position; });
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

/// These gifts have a form of their own, which wants to know whether it was opened unasked.
std::optional<EUIFormType> GiftForm(Func type) {
    switch (type) {
    case Func::GiftNewPlayer:
        return EUIFormType::UIGiftNewPlayer;
    case Func::GiftEnergy:
        return EUIFormType::UIGiftEnergy;
    case Func::GiftLuck:
        return EUIFormType::UIGiftLuck;
    case Func::GiftDaily:
        return EUIFormType::UIGiftDaily;
    case Func::GiftNoAd:
        return EUIFormType::UIGiftNoAd;
    case Func::GiftTravelPack:
        return EUIFormType::UIGiftTravelPack;
    case Func::PiggyBank:
        return EUIFormType::UIPiggyBank;
    case Func::GiftStarterPack:
        return EUIFormType::UIGiftStarterPack;
    default:
        return std::nullopt;
    }
}

} // namespace

const DRGameFunc* GetData(Func functionType) {
    return TableMgr::Table().TbGameFunc().GetOrDefault(functionType);
}

bool IsCanShowFunction(Function function) {
    if (!IsOpenAt(function.row, &DRGameFunc::PreUnlockValue))
        return false;

    if (function.row->Id == Func::FashionPass) {
        if (IsActivityNeedPreview(function))
            return TableConfigHelper::TryStartNewActivity(GetActivityType(function), 0, 0).has_value();
        return IsCanEnterFunction(function);
    }
    const FunctionRules* own = RulesOf(function.row->Id);
    return !own || !own->canShow || own->canShow();
}

bool IsCanEnterFunction(Function function) {
    if (!IsOpenAt(function.row, &DRGameFunc::UnlockValue1))
        return false;

    switch (function.row->Id) {
    case Func::GiftNewPlayer:
    case Func::GiftVipCard:
    case Func::GiftEnergy:
    case Func::GiftLuck:
    case Func::GiftDaily:
    case Func::GiftNoAd:
    case Func::GiftTravelPack:
    case Func::GiftStarterPack:
        return IsCanShowFunction(function);
    case Func::FashionPass:
        return SeasonSecondsLeft() > 0;
    default:
        return true;
    }
}

bool IsNeedShowRedPoint(Function function) {
    if (!IsCanEnterFunction(function))
        return false;

    if (function.row->Id == Func::LuckySpin)
        return !Utils::InSameDay(GameModule::Setting().GetInt(LuckySpinRedPointKey));
    const FunctionRules* own = RulesOf(function.row->Id);
    return own && own->redPoint && own->redPoint();
}

std::string GetFunctionName(Function function) {
    if (!function.row)
        return {};
    const std::string& key = function.row->NameLocalId;
    const std::string name = key.empty() ? key : LocalizationSet::FormatStringByKey(key);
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
    if (functionType == Func::FashionPass)
        return SeasonSecondsLeft();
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
        const std::string& url = link->empty() ? row.ParamStr : *link;
        return !url.empty() && OpenUrl(url);
    }

    std::optional<EUIFormType> form = Utils::TryParseEnum<EUIFormType>(row.ParamStr);
    if (!form)
        return false;
    if (const std::optional<EUIFormType> giftForm = GiftForm(row.Id)) {
        form = giftForm;
        userData = autoOpen;
    }
    // A function whose screen is not there opens nothing, and must not say otherwise: the auto-open chain would count
    // it as shown and stop there on every check.
    if (!UIExtension::CanBeShown(*form))
        return false;
    return UIExtension::OpenUIForm(*form, std::move(userData)).has_value();
}

void SetRules(Func functionType, FunctionRules functionRules) {
    (*rules)[functionType] = std::move(functionRules);
}

GameConfig::ActivityType GetActivityType(Function function) {
    const bool isPass = function.row && function.row->Id == Func::FashionPass;
    return isPass ? GameConfig::ActivityType::FashionPass : GameConfig::ActivityType::UnKnown;
}

bool IsActivityNeedPreview(Function function) {
    const GameConfig::ActivityType type = GetActivityType(function);
    return type != GameConfig::ActivityType::UnKnown && function.row->UnlockValue1 != function.row->PreUnlockValue &&
           GameModule::Setting().GetInt(PreviewKey(type)) == 0;
}

void SetActivityPreviewed(GameConfig::ActivityType type) {
    GameModule::Setting().SetInt(PreviewKey(type), 1);
    GameModule::Setting().Save();
}

bool IsValidSpecialLand() {
    return GameData::Instance().GetVersionMode() == VersionModeApprove;
}

} // namespace GameLogic::GameFuncMgr
