/*
 * Greets each newly enterable function of the bottom bar or the side areas with a popup. Each area
 * has its own queue, which QueueDue fills from the table and OpenNext empties from the front. The
 * popup's callback sets the function's bit in the player's setting mask and sends the mask, and
 * from then on the function is no longer due.
 */
#include "GameLogic/Manager/GameFuncMgr.h"

#include "GameLogic/Analytics/VemtRecord.h"
#include "GameLogic/Archieve/LocalSave.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/Extension/PlayerInfoExtension.h"
#include "GameProto/Network/GameData.h"
#include "GameProto/Network/NetworkManager.h"

#include <deque>

namespace GameLogic::GameFuncMgr {
namespace {

using Bit = GameConfig::PlayerSetting;

bool IsSet(Bit bit) {
    const auto player = GameData::Instance().GetPlayerInfo();
    return player && PlayerInfoExtension::GetPlayerSetting(*player, bit);
}

// The bit is set before the mask is read, because the message carries the whole mask and not the
// single bit.
void SetAndSend(Bit bit) {
    const auto player = GameData::Instance().GetPlayerInfo();
    if (!player)
        return;
    PlayerInfoExtension::SetPlayerSetting(*player, bit, true);
    C2S_PlayerSettingUpdate request;
    request.set_setting(player->setting());
    NetworkManager::SendMessage(CMD_PlayerSettingUpdate, request);
}

bool IsAtBottom(const DRGameFunc& row) {
    return row.Position == EGameFuncPos::BottomTab;
}

// Task belongs to the side wherever its row places it.
bool IsAtSide(const DRGameFunc& row) {
    return row.Position == EGameFuncPos::Left || row.Position == EGameFuncPos::Right || row.Id == EGameFuncType::Task;
}

/// The popups of the functions in one area of the main screen.
template <bool (*IsInArea)(const DRGameFunc&), EUIFormType Form>
class UnlockPopups {
public:
    // Accepts null, so callers may dereference the row once this is true.
    static bool HasPopup(const DRGameFunc* row) { return row && IsInArea(*row) && row->PlayerSetting != Bit::UnKnown; }

    // Without player data IsSet is false for every bit, and every enterable function would look
    // ungreeted; hence the empty answer.
    static std::vector<const DRGameFunc*> Due() {
        if (!GameData::Instance().GetPlayerInfo())
            return {};
        return TableMgr::Table().TbGameFunc().FindAll([](const DRGameFunc& row) {
            return HasPopup(&row) && IsCanEnterFunction(row) && !IsSet(row.PlayerSetting);
        });
    }

    // Tells whether a popup is due, not whether one was added: with the only due function already
    // queued, the queue stays as it is and the result is still true. Types are compared, so a
    // function waits in the queue at most once.
    bool QueueDue() {
        const auto due = Due();
        for (const DRGameFunc* row : due) {
            if (std::ranges::count(_pending, row->Id, &UnlockPair::first) == 0)
                _pending.emplace_back(row->Id, row->PlayerSetting);
        }
        return !due.empty();
    }

    std::optional<UnlockPair> Next() const { return _pending.empty() ? std::nullopt : std::optional(_pending.front()); }

    bool OpenNext() {
        const std::optional<UnlockPair> next = Next();
        if (!next)
            return false;
        // The pair leaves the queue here, but Due goes on listing its function until the popup
        // calls back.
        _pending.pop_front();
        // The bit is captured by value, since the callback runs after this call has returned.
        const FuncUnlockData data{next->first, next->second, [bit = next->second] { SetAndSend(bit); }};
        UIExtension::OpenUIForm(Form, data);
        return true;
    }

private:
    std::deque<UnlockPair> _pending;
};

using BottomPopups = UnlockPopups<IsAtBottom, EUIFormType::UIMainBtmUnlock>;
using SidePopups = UnlockPopups<IsAtSide, EUIFormType::UIMainFuncUnlock>;

PerRun<BottomPopups> bottomPopups;
PerRun<SidePopups> sidePopups;

bool HasBeenGreeted(const DRGameFunc& row) {
    return IsCanEnterFunction(row) && IsSet(row.PlayerSetting);
}

} // namespace

// The first test also ends the call for a missing row or one outside the side areas, which give
// true; only a row with a popup reaches the dereference.
bool IsSideFuncUnlock(EGameFuncType gameFuncType) {
    const DRGameFunc* row = GetData(gameFuncType);
    return !SidePopups::HasPopup(row) || HasBeenGreeted(*row);
}

bool IsBtmFuncUnlock(EGameFuncType gameFuncType) {
    const DRGameFunc* row = GetData(gameFuncType);
    return BottomPopups::HasPopup(row) && HasBeenGreeted(*row);
}

bool CheckUnlockBtmFunc() {
    return bottomPopups->QueueDue();
}

bool CheckUnlockSideFunc() {
    return sidePopups->QueueDue();
}

bool IsUnlockPopupDue() {
    return !BottomPopups::Due().empty() || !SidePopups::Due().empty();
}

std::optional<UnlockPair> GetBtmUnlockPair() {
    return bottomPopups->Next();
}

std::optional<UnlockPair> GetSideUnlockPair() {
    return sidePopups->Next();
}

bool TestOpenBtmUnlockUI() {
    return bottomPopups->OpenNext();
}

bool TestOpenSideUnlockUI() {
    return sidePopups->OpenNext();
}

// The queue must be filled first. A due function is by then in it, so there is something to open,
// though an entry queued earlier comes before it.
bool CheckAndTestOpenBtmUnlockUI() {
    return CheckUnlockBtmFunc() && TestOpenBtmUnlockUI();
}

bool CheckAndTestOpenSideUnlockUI() {
    return CheckUnlockSideFunc() && TestOpenSideUnlockUI();
}

void FinishNewUserGuide() {
    // The device is marked even without player data; the analytics record and the message wait for
    // that data and are skipped once the bit is set.
    LocalSave::SetMustGuideFinishMark();
    if (!GameData::Instance().GetPlayerInfo() || IsSet(Bit::NewUserGuide))
        return;
    VemtRecord::Record_new_guide_finished();
    SetAndSend(Bit::NewUserGuide);
}

} // namespace GameLogic::GameFuncMgr
