/*
 * Shows for each platform a bind or an unbind title with the diamonds on offer, and passes clicks
 * on to the login engine. A click on an unbound platform starts the login at once; on a bound one
 * it opens an alert, and only its confirmation logs out. The click itself changes nothing on the
 * panel: the server's replies and the account push call `Render`, which reads the state anew from
 * `GameData`. Enabling the panel and changing the language redraw it too.
 */
#include "GameLogic/Settings/Account/LoginPanel.h"

#include "GameBase/Utils.h"
#include "GameLogic/Analytics/VemtRecord.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Localization/LocalizationSet.h"
#include "GameLogic/Settings/Account/ArchieveHelper.h"
#include "GameLogic/Settings/Account/LoginDialogs.h"
#include "GameLogic/Settings/Account/LoginEngine.h"
#include "GameMain/Constant.h"
#include "GameProto/Network/GameData.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Storage/KeyValueStore.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {
namespace {

constexpr char BindTipsTimeKey[] = "_archieve_bind_tips_time_";

// Every name other than Apple's and Facebook's ends up as Google, so a further platform needs a
// branch of its own here.
LoginEngineType EngineTypeOf(std::string_view platform) {
    if (platform == LoginTypeText::Apple)
        return LoginEngineType::LoginEngineAppleID;
    return platform == LoginTypeText::Facebook ? LoginEngineType::LoginEngineTypeFaceBook
                                               : LoginEngineType::LoginEngineTypeGoogle;
}

// A record alone does not mean bound: the same record carries the bind reward that `Render` shows,
// so the account id has to be filled in as well.
bool IsBound(std::string_view platform) {
    const auto account = GameData::Instance().GetThirdAccountInfo(AccountTypeOf(platform));
    return account && !account->accountid().empty();
}

/// Notes the day on which a player without an account last saw the panel.
void SetShowDotToday() {
    // A time already noted today is left as it is, so opening the panel again on the same day
    // writes nothing.
    if (!GameData::Instance().HasThirdAccountBinded(LoginAccountType_Unknown) &&
        !Utils::InSameDay(Settings().GetInt(BindTipsTimeKey)))
        Settings().SetInt(BindTipsTimeKey, static_cast<int>(Utils::GetServerSeconds()));
}

} // namespace

// Asks for Google alone because that is the one button `Render` leaves visible.
bool LoginPanel::IsAvailable() {
    return NetworkManager::UseSocket() && SignInService::Of(SignInProvider::Google).IsAvailable();
}

void LoginPanel::Entry::Describe(Fields& fields) {
    fields("platform", platform)("item", item)("titleLogin", titleLogin)("titleLogout", titleLogout);
    fields("bubble", bubble)("diamondCount", diamondCount);
}

// The handlers capture `platform` as a pointer, not as a copy, so the text must outlive the
// listeners. The `LoginTypeText` constants do, having static storage.
template <class LoginReply, class LogoutReply>
void LoginPanel::Listen(const char* platform, int loginRoute, int logoutRoute) {
    NetworkManager::AddEvent(RouteType(loginRoute), this, [this, platform](const LoginReply& reply) {
        // A refused login opens no dialog and causes no redraw, so the panel keeps showing the
        // state from before the click.
        if (reply.errcode() != ErrCodes::Ok)
            return;
        // The dialog is about the reward: a login that gave 0 diamonds just redraws the panel.
        if (const int diamonds = reply.counter().diamond(); diamonds > 0)
            UIExtension::OpenUIForm(EUIFormType::UILoginOk, LoginOkData{platform, diamonds});
        Render();
    });
    NetworkManager::AddEvent(RouteType(logoutRoute), this, [this, platform](const LogoutReply& reply) {
        if (reply.errcode() != ErrCodes::Ok)
            return;
        UIExtension::OpenUIForm(EUIFormType::UILogoutOk, std::string(platform));
        Render();
    });
}

void LoginPanel::OnAwake() {
    // Each handler holds its own copy of the platform name and so keeps no reference into
    // `_entries`.
    for (const Entry& entry : _entries)
        entry.item->onClick.Connect(this, [this, platform = entry.platform] { OnClick(platform); });
    Listen<S2C_AppleLogin, S2C_AppleLogout>(LoginTypeText::Apple, CMD_AppleLogin, CMD_AppleLogout);
    Listen<S2C_GoogleLogin, S2C_GoogleLogout>(LoginTypeText::Google, CMD_GoogleLogin, CMD_GoogleLogout);
    Listen<S2C_FacebookLogin, S2C_FacebookLogout>(LoginTypeText::Facebook, CMD_FacebookLogin, CMD_FacebookLogout);
    // The cached accounts change by a push of their own, which may come after the reply.
    NetworkManager::AddEvent(CMD_ThirdAccountUpdate, this, [this](const S2C_ThirdAccountUpdate&) { Render(); });
    GameEvent::AddEventListener(Events::GameLanguageChangeNotify, this, &LoginPanel::Render);
    SetShowDotToday();
}

void LoginPanel::Render() {
    for (const Entry& entry : _entries) {
        const std::string name = LocalizationHelper::GetPlatformName(entry.platform);
        entry.titleLogin->SetText(LocalizationSet::FormatStringByKey("bind_in_account", name));
        entry.titleLogout->SetText(LocalizationSet::FormatStringByKey("bind_out_account", name));
        // Both titles depend on the same test with opposite results, so exactly one of them is
        // visible.
        entry.titleLogin->GetNode().SetActive(!IsBound(entry.platform));
        entry.titleLogout->GetNode().SetActive(IsBound(entry.platform));

        // Without a record the reward counts as 0, which hides the bubble. A reward of 50 shows it
        // with the text "50".
        const auto account = GameData::Instance().GetThirdAccountInfo(AccountTypeOf(entry.platform));
        const int diamonds = account ? account->bindreward().diamond() : 0;
        entry.bubble->SetActive(diamonds > 0);
        entry.diamondCount->SetText(std::to_string(diamonds));

        // The other two can be bound, but are not offered.
        entry.item->GetNode().SetActive(entry.platform == LoginTypeText::Google);
    }
}

void LoginPanel::OnClick(const std::string& platform) {
    // One lock serves all entries. A click it refuses is neither recorded nor acted on.
    if (!_lock.TryClick())
        return;
    VemtRecord::Record_AccountLoginClick(platform);
    const LoginEngineType type = EngineTypeOf(platform);
    if (!IsBound(platform))
        return LoginEngine::Instance().Login(type);
    // The confirmation captures only the engine type, by value, so it works even if the panel is
    // gone by then.
    UIExtension::OpenUIForm(
        EUIFormType::UILogoutAlert,
        LogoutAlertData{.OnConfirm = [type] { LoginEngine::Instance().Logout(type); }, .Platform = platform});
}

REGISTER_COMPONENT(LoginPanel);

} // namespace GameLogic
