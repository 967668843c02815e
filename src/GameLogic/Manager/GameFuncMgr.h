#pragma once

#include "GameBase/Namespaces.h"
#include "GameProto/GenConfig/TbGameFunc.h"

#include <any>
#include <functional>
#include <optional>
#include <utility>

namespace GameLogic {

/// The open data of both unlock popups.
struct FuncUnlockData {
    EGameFuncType FuncType = EGameFuncType::Default;
    GameConfig::PlayerSetting PlayerSetting = GameConfig::PlayerSetting::UnKnown;
    /// For the popup to call when it is dismissed; until then the function stays due.
    std::function<void()> OnSaveSetting;
};
using UIMainBtmUnlockData = FuncUnlockData;
using UIMainFuncUnlockData = FuncUnlockData;

} // namespace GameLogic

/// The gate of every feature that the main screen leads to. A function is first shown, greyed, and entered later.
/// An unknown function gives false, 0 or "" everywhere.
namespace GameLogic::GameFuncMgr {

/// Null when the function has no row.
const DRGameFunc* GetData(EGameFuncType functionType);

/// A function named by its type or by its row; the row may be missing.
struct Function {
    Function(EGameFuncType type) : row(GetData(type)) {}
    Function(const DRGameFunc* data) : row(data) {}
    Function(const DRGameFunc& data) : row(&data) {}

    const DRGameFunc* row;
};

bool IsCanShowFunction(Function function);
bool IsCanEnterFunction(Function function);
bool IsNeedShowRedPoint(Function function);
/// Translated, or else the name of its type.
std::string GetFunctionName(Function function);

/// The functions at that position that may be shown, by their sort weight.
std::vector<const DRGameFunc*> GetUnlockFunctionList(EGameFuncPos position);
/// Every function of the bottom bar, shown or not, by their sort weight.
std::vector<const DRGameFunc*> GetBottomFuncList();

/// The countdown of an entry; 0 unless the row has the timer style.
int64_t GetTimeRemainSeconds(const DRGameFunc* data);
/// The countdown whatever the style.
int64_t GetTimeRemainSeconds(EGameFuncType functionType);

/// Opens the preview of a function that may be shown; its open data is the `const DRGameFunc*`.
bool TestOpenFunctionPreview(Function function);
/// Opens the form or the web address of a function that may be entered, and says whether something opened or was
/// queued. Always closes the unlock pointer.
bool TestOpenFunction(Function function, bool autoOpen = false, std::any userData = {});

// Functions that stand for a timed activity.

GameConfig::ActivityType GetActivityType(Function function);
bool IsActivityNeedPreview(Function function);
void SetActivityPreviewed(GameConfig::ActivityType type);

/// What a feature says of its own function beyond its row: whether it may be shown now and entered, whether its entry
/// wants the player's attention, how long its countdown runs, the form of its own that it opens and the timed
/// activity that it stands for. Each is asked only once the row allows what it is asked for. A rule left empty keeps
/// the gate's own: shown, entered, no red point, the rest of the day, the form that the row names, no activity.
struct FunctionRules {
    std::function<bool()> canShow;
    std::function<bool()> canEnter;
    std::function<bool()> redPoint;
    std::function<int64_t()> secondsLeft;
    /// Opened in the place of the row's form, with whether it was opened unasked (a `bool`) as its data.
    std::optional<EUIFormType> ownForm;
    GameConfig::ActivityType activity = GameConfig::ActivityType::UnKnown;
};
/// Each feature registers the rules of its functions here, from the start-up's list (`Data/Wiring.h`).
void SetRules(EGameFuncType functionType, FunctionRules rules);

/// Whether the game runs in the mode for store review.
bool IsValidSpecialLand();

// Unlock popups. A function that can be entered is greeted once; a bit of the player's setting mask says that it was.

using UnlockPair = std::pair<EGameFuncType, GameConfig::PlayerSetting>;

/// True once it has been greeted, and always for a function without a bit.
bool IsSideFuncUnlock(EGameFuncType gameFuncType);
/// True once it has been greeted, and never for a function without a bit.
bool IsBtmFuncUnlock(EGameFuncType gameFuncType);

/// Queues the popups that are due; true when any is.
bool CheckUnlockBtmFunc();
bool CheckUnlockSideFunc();
/// Whether either area has a popup due, queued or not; it queues nothing.
bool IsUnlockPopupDue();
/// The next queued popup.
std::optional<UnlockPair> GetBtmUnlockPair();
std::optional<UnlockPair> GetSideUnlockPair();
/// Opens the next queued popup, if there is one.
bool TestOpenBtmUnlockUI();
bool TestOpenSideUnlockUI();
bool CheckAndTestOpenBtmUnlockUI();
bool CheckAndTestOpenSideUnlockUI();

/// Records the end of the compulsory guide, on the device and in the player's setting mask.
void FinishNewUserGuide();

} // namespace GameLogic::GameFuncMgr
