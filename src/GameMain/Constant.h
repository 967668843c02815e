#pragma once

#include "GameBase/GameEvent.h"

#include <filesystem>
#include <string>
#include <vector>

// What the events carry. A sender or listener includes the real header.

namespace pb {
class ArchieveInfo;
}

namespace GameConfig {
enum class EHighLightType : int;
enum class ESceneType : int;
enum class EUIFormType : int;
} // namespace GameConfig

namespace GameProto {
struct HeadSelectArgs;
struct HttpArgs;
} // namespace GameProto

namespace GameLogic {
enum class RewardType : int;
class ScrewItem;
struct NewUserGuideData;
// GameLogic/Data/UIEventArgs.h
struct TopViewResDelayAddAniData;
struct TopViewResDelayAddData;
struct UIHighLightArgs;
struct UIMainBottomPlayAnimArgs;
struct UIMainFuncPlayAnimArgs;
struct UIShopSelectTabArgs;
} // namespace GameLogic

namespace GameMain {

struct SceneChangeArgs {
    GameConfig::ESceneType from;
    GameConfig::ESceneType to;
};

/// The ids of GameEvent. The numbers are unique.
namespace Constant::Events {

using Action = std::function<void()>;

// The save and the session.

/// The archive has been downloaded and is to replace the local save.
inline constexpr EventId<const pb::ArchieveInfo&> ChangeLocalArchieve{500};
/// The server's day has changed.
inline constexpr EventId<> OnGameDailyResetNotify{708};
inline constexpr EventId<> DataReady{2000};
inline constexpr EventId<> LiveUpdate{3012};
inline constexpr EventId<> SyncUserInfo{3013};
inline constexpr EventId<> UserLogin{3014};
/// Asks for a login if none has happened yet.
inline constexpr EventId<> CheckUserLogin{3015};
inline constexpr EventId<const GameProto::HttpArgs&> OnHttpResponse{89898989};

// Forms. A closing form sends CloseEnd before Close.

inline constexpr EventId<GameConfig::EUIFormType> UGUIFormOpen{1001};
inline constexpr EventId<GameConfig::EUIFormType> UGUIFormClose{1002};
inline constexpr EventId<GameConfig::EUIFormType> UGUIFormOpenEnd{1003};
inline constexpr EventId<GameConfig::EUIFormType> UGUIFormCloseEnd{1004};
inline constexpr EventId<GameConfig::EUIFormType> UGUIFormDepthChanged{1006};
/// These two name the clicked object or button.
inline constexpr EventId<const std::string&> UGUIClick{1005};
inline constexpr EventId<const std::string&> UGClickBtn{1007};
inline constexpr EventId<> GameLanguageChangeNotify{1018};

// Scenes. A scene type is the target.

inline constexpr EventId<const SceneChangeArgs&> SceneChangeSuccess{2003};
inline constexpr EventId<const SceneChangeArgs&> SceneChangeStart{2004};
inline constexpr EventId<GameConfig::ESceneType> TriggerSceneTransition{2005};
inline constexpr EventId<> SceneTransitionEnd{2006};
inline constexpr EventId<GameConfig::ESceneType> SceneTransitionFinish{2007};
inline constexpr EventId<> MapSceneReady{3050};

// The main screen and its top bar.

inline constexpr EventId<const GameLogic::UIMainBottomPlayAnimArgs&> UIMainBottomPlayAnim{1101};
inline constexpr EventId<const GameLogic::UIMainBottomPlayAnimArgs&> UIMainBottomResetAnim{1102};
inline constexpr EventId<const GameLogic::UIMainFuncPlayAnimArgs&> UIMainFuncPlayAnim{1103};
inline constexpr EventId<> UIMainFuncRefreshAllEntry{1104};
inline constexpr EventId<> UIMainFuncRefreshBottomSmallEntry{1106};
inline constexpr EventId<bool> UIMainVisibleEvent{1110};
inline constexpr EventId<> UIMainBlockWaitSeconds{1111};
inline constexpr EventId<> UpdateChapterState{1112};
inline constexpr EventId<const GameLogic::UIHighLightArgs&> UIHighLightEvent{1151};
/// The counters to show anew; an empty list means coins and diamonds.
inline constexpr EventId<const std::vector<GameLogic::RewardType>&> RefreshCounterTopView{1152};
inline constexpr EventId<> ChangePlayerHead{1154};
inline constexpr EventId<const GameLogic::TopViewResDelayAddData&> AddDelayAddTopViewRes{1155};
inline constexpr EventId<const GameLogic::TopViewResDelayAddAniData&> PlayDelayAddTopViewResAni{1156};
inline constexpr EventId<const GameProto::HeadSelectArgs&> HeadSelectUpdated{2205};

// The level.

/// The level's top bar raises (true) or restores its item of that type.
inline constexpr EventId<GameConfig::EHighLightType, bool> ScrewTopBarEvent{4003};
inline constexpr EventId<> ScrewRefreshToolEvent{4005};
inline constexpr EventId<> ScrewRefreshInfiniteLiveEvent{4008};
inline constexpr EventId<> ScrewStartLevelEvent{4009};
/// The action runs once the level scene may be left.
inline constexpr EventId<const Action&> ScrewExitLevelEvent{4010};
inline constexpr EventId<> ScrewClickToolBtnEvent{4014};
/// The goods id of the unlocked tool.
inline constexpr EventId<int> ScrewUnlockFeatureEvent{4015};

// Guides and plots.

inline constexpr EventId<const GameLogic::NewUserGuideData&> NewUserGuideStart{1011};
inline constexpr EventId<const GameLogic::NewUserGuideData&> NewUserGuideEnd{1012};
inline constexpr EventId<> TaskPanelShowAnim{1157};
inline constexpr EventId<> ClickTaskItem{1158};
inline constexpr EventId<> InitPassListFinished{1159};
/// The plot id.
inline constexpr EventId<int> PlotPlayFinish{3060};
/// A talk step hands over to the small painting level: the step, what to run when that starts, and when it ends.
using PaintMiniEndAction = std::function<void(const std::string& animation, bool loop, bool goOn)>;
inline constexpr EventId<int, const Action&, const PaintMiniEndAction&> ScrewPaintMiniEvent{4004};
inline constexpr EventId<GameLogic::ScrewItem&> GuideClickScrewEvent{4006};
inline constexpr EventId<> GuideCompleteOrderEvent{4007};
inline constexpr EventId<> GuideStartPaintEvent{4011};
/// The id of a DRLevelAdvance row.
inline constexpr EventId<int> GuideScrewToolEvent{4012};
inline constexpr EventId<> GuideRopeToOrderEvent{4013};

// The store, the gallery and the passes.

inline constexpr EventId<const GameLogic::UIShopSelectTabArgs&> UIShopSelectTabEvent{1401};
/// The page to show.
inline constexpr EventId<int> UIFreshGalleryEvent{4101};
inline constexpr EventId<> PKRefreshDefenseRoleNotify{6010};
inline constexpr EventId<> PKStoreGiftBuySuccessNotify{6011};
inline constexpr EventId<> SeasonPassOnGotPoint{6150};
inline constexpr EventId<> SeasonPassActivityOver{6151};

} // namespace Constant::Events

namespace Events = Constant::Events;

/// Keys of the settings store that more than one feature uses, and the files of the data folder.
namespace Constant::Setting {

inline constexpr const char* PhoneVibrate = "Setting.PhoneVibrate";
inline constexpr const char* WhiteCountryStr = "Setting.WhiteCountryStr";

/// For the sound groups "Music", "Sound" and "UISound".
std::string SoundGroupMuted(std::string_view group);
std::string SoundGroupVolume(std::string_view group);

/// The save.
std::filesystem::path GetLocalDBPath();
/// Where a cloud save is downloaded to.
std::filesystem::path GetLocalTmpDBPath();

} // namespace Constant::Setting

namespace TestConfig {

/// Whether the user proxy saves its model.
inline constexpr bool SaveData = true;

/// Whether the developers' panels are on: with `debugMode` in the deployment settings, and never in a release build
/// of the game.
bool IsDebugMode();
/// For the run: a release build honours `debugMode` too. Only programs for developers call it, such as the playtest
/// tool, which is built for release but never reaches a player.
void AllowDebugModeInRelease();

} // namespace TestConfig

/// The running version of the game, such as "1.2.0".
const std::string& AppVersion();
/// For tests of updates; it lasts for the run.
void SetAppVersion(std::string version);

} // namespace GameMain
