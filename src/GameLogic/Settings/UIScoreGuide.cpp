/*
 * Asks the player for a star rating and keeps the answers in the stored settings, which decide
 * whether it may ask again. Show checks the conditions, opens the form and raises a flag that
 * OnClose lowers. A tap on a star changes the count of this opening, from which the stars and the
 * submit button are redrawn. Both answer buttons write the counters that IsBreakShow reads the
 * next time, then end the dialog. The caller's close action is taken out of its field before use,
 * so it goes either to Finish or to the feedback dialog, not to both.
 */
#include "GameLogic/Settings/UIScoreGuide.h"

#include "GameBase/StringUtils.h"
#include "GameBase/Utils.h"
#include "GameLogic/Analytics/VemtRecord.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/SDK/RemoteConfigManager.h"
#include "GameLogic/Settings/FeedbackHelper.h"
#include "GameLogic/Settings/SettingDialogs.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Utility/AppStoreUtils.h"
#include "GameMain/Constant.h"
#include "Platform/Core/Log.h"
#include "Platform/Storage/KeyValueStore.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

#include <nlohmann/json.hpp>

namespace GameLogic {
namespace {

constexpr char SubmitCountKey[] = "PrefsKey-Submit-Count";
constexpr char LaterCountKey[] = "PrefsKey-Later-Count";
constexpr char TimestampKey[] = "PrefsKey-Timestamp";

constexpr int LeastGoodRating = 4;
constexpr float UnlitStarAlpha = 0.5f;
/// The submit button before a star is chosen.
constexpr float DimButtonAlpha = 0.5f;
constexpr float DimLabelAlpha = 0.8f;

/// The remote rule allows the prompt outright, or for the versions below one that is under review.
bool IsAllowedForThisVersion() {
    // Drops the dots so that the version compares as one number: "1.2.3" becomes 123. If the rest
    // is not a number, version stays empty and the answer is false.
    std::string digits = AppVersion();
    std::erase(digits, '.');
    const std::optional<int> version = StringUtils::ParseInt(digits);
    try {
        const auto rules = nlohmann::json::parse(RemoteConfigManager::Instance().EvaluationShouldShow());
        // at() throws when a key is missing, and the catch below turns that into false, as it does
        // for text that is not JSON.
        const nlohmann::json& rule = rules.at("android");
        // With version 123, a rule of 130 allows the prompt by itself; with a rule of 123 it takes
        // should_show. The "ios" entry only has to be an object.
        return version && rules.at("ios").is_object() &&
               (*version < rule.value("version", 0.0) || rule.value("should_show", false));
    } catch (const nlohmann::json::exception& error) {
        Log::Warning("The remote rule for the rating prompt is unusable: {}", error.what());
        return false;
    }
}

} // namespace

bool UIScoreGuide::Show(Action closeAction) {
    if (!Deployment().storePageUrl.empty() && IsAllowedForThisVersion() && !IsBreakShow() &&
        UIExtension::OpenUIForm(EUIFormType::UIScoreGuide, closeAction)) {
        UiMgr::SetIsShowScoreGuide(true);
        return true;
    }
    if (closeAction)
        closeAction();
    return false;
}

bool UIScoreGuide::IsBreakShow() {
    // After a "later" at second 1000000, the limit at 1050000 is 963600, which lies before the
    // stamp, so the prompt is suppressed. At 1086400 both are equal and it may come again. Without
    // a stamp, 0 counts as long past.
    const int64_t postponedAt = StringUtils::ParseLong(Settings().GetString(TimestampKey)).value_or(0);
    return Settings().GetInt(SubmitCountKey) >= SUBMIT_SHOW_TIMES || LaterCount() >= LATER_SHOW_TIMES ||
           postponedAt > Utils::GetServerSeconds() - LATER_SHOW_INTERVAL;
}

int UIScoreGuide::LaterCount() {
    return Settings().GetInt(LaterCountKey);
}

int UIScoreGuide::ShowCount() {
    return Settings().GetInt(SubmitCountKey) + LaterCount();
}

void UIScoreGuide::CleanShowState() {
    for (const char* key : {SubmitCountKey, LaterCountKey, TimestampKey})
        Settings().Remove(key);
    Settings().SaveSoon();
}

void UIScoreGuide::Describe(Fields& fields) {
    BaseDialog::Describe(fields);
    fields("stars", _stars)("submitButton", _submitButton)("btnImg", _btnImg)("btnTxt", _btnTxt);
    fields.Method("OnClickLaterButton", this, &UIScoreGuide::OnClickLaterButton);
    fields.Method("OnClickSubmitButton", this, &UIScoreGuide::OnClickSubmitButton);
}

void UIScoreGuide::OnInit(const UserData& userData) {
    BaseDialog::OnInit(userData);
    for (int i = 0; i < std::ssize(_stars); ++i) {
        // The index is captured by value, so each button keeps its own: the first star gives a
        // count of 1.
        _stars[i]->GetComponent<Button>()->onClick.Connect(this, [this, i] {
            SoundHelper::PlayIconClick();
            RefreshStar(i + 1);
        });
    }
}

void UIScoreGuide::OnOpen(const UserData& userData) {
    BaseDialog::OnOpen(userData);
    ShowStars();
    const auto* action = DataAs<Action>(userData);
    if (action)
        *_actionOnClose = *action;
    VemtRecord::Record_rating_pop_show();
}

void UIScoreGuide::OnClose(bool isShutdown, const UserData& userData) {
    // Saves the counters and the stamp that the answer buttons have set.
    Settings().SaveSoon();
    UiMgr::SetIsShowScoreGuide(false);
    BaseDialog::OnClose(isShutdown, userData);
}

void UIScoreGuide::RefreshStar(int count) {
    *_starCount = count;
    ShowStars();
}

void UIScoreGuide::ShowStars() {
    const int count = *_starCount;
    RefreshSubmitBtnState(count);
    for (int i = 0; i < std::ssize(_stars); ++i) {
        _stars[i]->SetAlpha(i < count ? 1 : UnlitStarAlpha);
        // A lit star gets a null material, which takes off the grey one of an earlier, lower
        // choice.
        _stars[i]->SetMaterial(i < count ? nullptr : Material::Load("UIGrayMat"));
    }
}

void UIScoreGuide::RefreshSubmitBtnState(int count) {
    const bool hasStars = count > 0;
    _submitButton->SetInteractable(hasStars);
    _btnImg->SetAlpha(hasStars ? 1 : DimButtonAlpha);
    _btnTxt->SetAlpha(hasStars ? 1 : DimLabelAlpha);
    if (std::optional<Platform::Color> outline = _btnTxt->OutlineColor()) {
        outline->a = hasStars ? 1 : DimButtonAlpha;
        _btnTxt->SetOutlineColor(*outline);
    }
}

void UIScoreGuide::OnClickLaterButton() {
    SoundHelper::PlayIconClick();
    // The stamp starts the waiting time and the count leads to the final stop; IsBreakShow needs
    // both.
    Settings().SetString(TimestampKey, std::to_string(Utils::GetServerSeconds()));
    Settings().SetInt(LaterCountKey, LaterCount() + 1);
    VemtRecord::Record_rating_pop_close();
    Finish();
}

void UIScoreGuide::OnClickSubmitButton() {
    if (*_starCount <= 0)
        return;
    SoundHelper::PlayIconClick();
    Settings().SetInt(SubmitCountKey, Settings().GetInt(SubmitCountKey) + 1);
    VemtRecord::Record_rating_pop_submit(*_starCount);
    if (*_starCount >= LeastGoodRating) {
        VemtRecord::Record_rating_pop_gp();
        Finish();
        AppStoreUtils::OpenAppStore();
    } else if (FeedbackHelper::IsAvailable()) {
        // Not Finish, which would run the close action now: it is handed to the feedback dialog,
        // which runs it when it closes in turn.
        Close();
        UIExtension::OpenUIForm(EUIFormType::UISettingFeedback,
                                UIFeedbackDialogOpenData{std::exchange(*_actionOnClose, {})});
    } else {
        UiMgr::ToastKey("rating_thanks");
        Finish();
    }
}

void UIScoreGuide::Finish() {
    Close();
    // The field is emptied before the call, so the action cannot run a second time even if it
    // leads back here.
    if (const Action action = std::exchange(*_actionOnClose, {}))
        action();
}

REGISTER_COMPONENT(UIScoreGuide);

} // namespace GameLogic
