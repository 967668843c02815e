/*
 * Fills the two side columns of the main screen with entries made from templates, one for each
 * unlocked function of that side. Server replies, game events, the end of a pause and a timer all
 * lead to RefreshAllEntryShow, which rebuilds a column if its functions changed, refreshes what
 * stands in it and then arms the timer for the next offer. Entry nodes bear the name of their
 * function, and both EntryPath and the highlight lookup rely on that. Entries live from the
 * refresh that builds them to the next rebuild or to OnClose.
 */
#include "GameLogic/Home/UIMainFunc.h"

#include "GameBase/NodeExtension.h"
#include "GameLogic/Data/TableConfigHelper.h"
#include "GameLogic/Data/UIEventArgs.h"
#include "GameLogic/Home/GameFuncEntry.h"
#include "GameLogic/Manager/GameFuncMgr.h"
#include "GameLogic/Passes/SeasonPass/FashionDataHelper.h"
#include "GameLogic/Store/OfferDataHelpers.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameMain/Constant.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbGoods.h"
#include "GameProto/Network/GameData.h"
#include "Platform/Core/Log.h"
#include "Platform/Ui/Canvas.h"

namespace GameLogic {
namespace {

using Func = EGameFuncType;

// Counted from the moment the effect is loaded; the node is destroyed when it runs out.
constexpr float UnlockEffectSeconds = 2;

/// Seconds until each timed offer ends, or until the next daily gift comes.
std::vector<int64_t> OfferCountdowns() {
    std::vector<int64_t> seconds;
    for (const Func offer : {Func::GiftNewPlayer, Func::GiftTravelPack, Func::GiftStarterPack, Func::PiggyBank}) {
        if (GameFuncMgr::IsCanEnterFunction(offer))
            seconds.push_back(GameFuncMgr::GetTimeRemainSeconds(offer));
    }
    if (GameFuncMgr::IsCanEnterFunction(Func::LimitGift))
        seconds.push_back(LimitGiftDataHelper::GetRemainSecondsMax());
    if (GameFuncMgr::IsCanEnterFunction(Func::FashionPass))
        seconds.push_back(FashionPassHelper::GetTimeRemain_C());

    // Functions unlock by the level reached, so either kind of level will do.
    const int dailyFrom = TableConfigHelper::GetFuncUnlockLevel(Func::GiftDaily);
    // The wait for the next daily gift counts just when there is none to show now and the starter
    // pack is not on offer.
    if ((GameData::IsLevelReached(dailyFrom) || GameData::IsLevelProgressReached(dailyFrom)) &&
        !GiftDataHelper::IsCanShowGiftStarterPack() && GiftDataHelper::GetGiftDailyList().empty())
        seconds.push_back(GiftDataHelper::GetGiftDailyMinNextShowGiftRemain());

    // An offer with nothing left would otherwise be the smallest value and have the columns
    // refreshed about every second: 0 left gives a wait of 1.
    std::erase_if(seconds, [](int64_t left) { return left <= 0; });
    return seconds;
}

bool HasEntry(GameConfig::ActivityType type) {
    using enum GameConfig::ActivityType;
    // The activities whose highlight is passed on to an entry here; the handler ignores the
    // others.
    return type == CardCollection || type == TreasureHunt || type == MagicWonder;
}

} // namespace

std::string UIMainFunc::EntryPath(EGameFuncType function) {
    // The tasks have the big button at the foot of home, not an entry.
    if (function == EGameFuncType::Task)
        return "UIMainBottom/BottomArea/Buttons/Task/Button_Task";
    const DRGameFunc* row = GameFuncMgr::GetData(function);
    if (!row || (row->Position != EGameFuncPos::Left && row->Position != EGameFuncPos::Right))
        return {};
    // Must match the scene and the name that CreateEntry gives the node. A function on the left is
    // looked for under LeftContent.
    return fmt::format("UIMainFunc/Panel/{}Content/{}", EnumName(row->Position), EnumName(function));
}

void UIMainFunc::Describe(Fields& fields) {
    fields("canvasGroup", _canvasGroup)("simpleTemplate", _simpleTemplate)("timerTemplate", _timerTemplate);
    fields("leftContent", _columns[0].content)("rightContent", _columns[1].content);
    fields("leftSlots", _columns[0].slots)("rightSlots", _columns[1].slots);
}

void UIMainFunc::OnOpen(const UserData&) {
    BindEvents();
    // Comes after OnClose has emptied the columns, so each opening builds them anew from the
    // current rows.
    RefreshAllEntryShow();
    HideDuringMustGuide({_canvasGroup});
}

void UIMainFunc::BindEvents() {
    const auto refresh = [this] { RefreshAllEntryShow(); };
    GameEvent::AddEventListener(Events::UIMainFuncRefreshAllEntry, Opening(), refresh);
    GameEvent::AddEventListener(Events::UIHighLightEvent, Opening(),
                                [this](const UIHighLightArgs& args) { OnUiHighLightHandler(args); });
    GameEvent::AddEventListener(Events::UIMainFuncPlayAnim, Opening(),
                                [this](const UIMainFuncPlayAnimArgs& args) { OnUIMainFuncPlayAnim(args); });
    GameEvent::AddEventListener(Events::GameLanguageChangeNotify, Opening(),
                                [this] { ForEachEntry(&GameFuncEntryBase::RefreshName); });

    NetworkManager::AddEvent(CMD_LevelUpdate, Opening(), [refresh](const S2C_LevelUpdate&) { refresh(); });
    RefreshOn<S2C_ScrewInfo>(CMD_ScrewInfo, refresh);
    RefreshOn<S2C_LimitGiftUpdate>(CMD_LimitGiftUpdate, refresh);
    RefreshOn<S2C_LimitGiftFinish>(CMD_LimitGiftFinish, refresh);
    RefreshOn<S2C_LimitGiftData>(CMD_LimitGiftData, refresh);
    RefreshOn<S2C_InAppPurchaseResult>(CMD_InAppPurchaseResult, refresh);
    RefreshOn<S2C_StoreData>(CMD_StoreData, refresh);
    RefreshOn<S2C_FashionPassInfo>(CMD_FashionPassInfo, refresh);
    RefreshOn<S2C_PlayerGiftData>(CMD_PlayerGiftData, refresh);
}

void UIMainFunc::OnClose(bool, const UserData&) {
    for (Column& column : _columns)
        DisposeEntryList(column);
}

void UIMainFunc::OnUpdate(float elapseSeconds, float) {
    _totalDelta += elapseSeconds;
    if (_totalDelta >= IntervalSeconds) {
        _totalDelta = 0;
        ForEachEntry(&GameFuncEntryBase::UpdateRedPoint);
    }
}

void UIMainFunc::OnApplicationPause(bool paused) {
    // The countdowns may have run on during the pause, so the refresh reads them again and arms
    // the timer afresh.
    if (!paused)
        RefreshAllEntryShow();
}

void UIMainFunc::RefreshAllEntryShow() {
    for (Column& column : _columns)
        RefreshColumn(column);
    // Runs on each refresh, since the nearest end may have moved or passed.
    CheckDelayShowGift();
}

void UIMainFunc::RefreshColumn(Column& column) {
    const std::vector<const DRGameFunc*> rows = GameFuncMgr::GetUnlockFunctionList(column.position);
    const auto isBuilt = [&](const DRGameFunc* row) {
        return std::ranges::any_of(column.entries, [&](const auto& entry) { return entry->CompareFuncType(row->Id); });
    };
    // Compares sets, not order: rows A, B against entries B, A keep the column as it is. The equal
    // count catches a function that has gone, and isBuilt one that is new.
    if (rows.size() != column.entries.size() || !std::ranges::all_of(rows, isBuilt)) {
        DisposeEntryList(column);
        for (const DRGameFunc* row : rows)
            CreateEntry(column, *row);
        PlaceEntries(column);
    }
    // Entries that were kept need this as much as new ones, for their state may have changed
    // though the set did not.
    for (const auto& entry : column.entries) {
        entry->RefreshView();
        entry->UpdateRedPoint();
    }
}

void UIMainFunc::CreateEntry(Column& column, const DRGameFunc& row) {
    const TemplateRef& entryTemplate = row.Style == EGameFuncStyle::Timer ? _timerTemplate : _simpleTemplate;
    // Without a template no entry is added, so the column stays shorter than its rows and the next
    // refresh tries to build it again.
    if (!entryTemplate) {
        Log::Error("The main screen has no entry template for {}", EnumName(row.Id));
        return;
    }
    const Ref<Node> node = entryTemplate.Instantiate(column.content);
    node->SetName(std::string(EnumName(row.Id)));
    // The template must carry an entry component, as the next line uses it unchecked.
    column.entries.push_back(node->GetComponent<GameFuncEntryBase>());
    column.entries.back()->SetDataProvider(row);
}

void UIMainFunc::PlaceEntries(const Column& column) {
    const int places = column.slots ? column.slots->ChildCount() : 0;
    // With no places marked, the entries stay where the template and its parent put them.
    if (places == 0)
        return;
    for (int i = 0; i < std::ssize(column.entries); ++i) {
        // Entries past the last place start from that place and are moved on below. With four
        // places, the last two at y -300 and -400, the entry with index 5 gets -400 + (-100) * 2 =
        // -600. A single place gives no step, so further entries all lie on it.
        const Ref<Node> slot = column.slots->Child(std::min(i, places - 1));
        Vec2 position = slot->AnchoredPosition();
        if (i >= places && places >= 2)
            position +=
                (position - column.slots->Child(places - 2)->AnchoredPosition()) * static_cast<float>(i - places + 1);
        Node& entry = column.entries[i]->GetNode();
        // Anchors and pivot go first, because an anchored position is measured from them.
        entry.SetAnchors(slot->AnchorMin(), slot->AnchorMax());
        entry.SetPivot(slot->Pivot());
        entry.SetAnchoredPosition(position);
    }
}

void UIMainFunc::DisposeEntryList(Column& column) {
    // The list is emptied before the first Dispose, so nothing that walks the column meanwhile
    // meets an entry already disposed of. The nodes go afterwards.
    for (const auto& entry : std::exchange(column.entries, {}))
        entry->Dispose();
    NodeExtension::RemoveChildrenImmediate(column.content);
}

void UIMainFunc::ForEachEntry(void (GameFuncEntryBase::*action)()) {
    for (const Column& column : _columns) {
        for (const auto& entry : column.entries)
            ((*entry).*action)();
    }
}

void UIMainFunc::CheckDelayShowGift() {
    // One timer serves all offers, as its refresh arms the next.
    _offerTimer.Cancel();
    if (const std::vector<int64_t> seconds = OfferCountdowns(); !seconds.empty()) {
        // The extra second lets the offer be over by the time of the refresh. With 90 and 3600
        // seconds left the wait is 91.
        const auto wait = static_cast<float>(std::ranges::min(seconds) + 1);
        _offerTimer = Timer::After(Opening(), wait, [this] { RefreshAllEntryShow(); });
    }
}

void UIMainFunc::OnUiHighLightHandler(const UIHighLightArgs& args) {
    // The pointer form of any_cast yields null for empty data or another type, where the other
    // form would throw.
    const int* goodsId = std::any_cast<int>(&args.Data);
    if (args.LightType != EHighLightType::Activity || !goodsId)
        return;
    const DRGoods* goods = TableMgr::Table().TbGoods().GetOrDefault(*goodsId);
    if (goods && HasEntry(goods->ActivityType)) {
        // The search uses the activity's name although the nodes are named after functions, so the
        // two enums must spell these names alike.
        const Ref<Node> entry = NodeExtension::FindAny(GetNode(), EnumName(goods->ActivityType));
        NodeExtension::HighLightUI(entry, args.IsLight, args.SortOrder);
    }
}

void UIMainFunc::OnUIMainFuncPlayAnim(const UIMainFuncPlayAnimArgs& args) {
    for (const Column& column : _columns) {
        for (const auto& entry : column.entries) {
            if (!entry->CompareFuncType(args.FuncType))
                continue;
            // Hiding ends here; showing goes on to play the unlock effect on the entry.
            entry->HideOrShowEntryForAnim(args.IsHideOrShow);
            if (args.IsHideOrShow)
                return;
            // The effect is a child of the entry, and its timer is tied to the effect itself
            // rather than to this opening.
            if (const Ref<Node> effect = ResourceHelper::LoadPrefab("effect_fx_unlockboom", entry->GetNode()))
                Timer::After(effect, UnlockEffectSeconds, [effect] { effect->Destroy(); });
            // A function has one entry at most, so the search stops at the first match.
            return;
        }
    }
}

REGISTER_COMPONENT(UIMainFunc);

} // namespace GameLogic
