/*
 * Shows how a form binds its button methods by name in Describe and subscribes to events when it
 * opens, and offers helpers for switching the language and triggering animations. The
 * subscriptions take Opening(), which ties them to the opening, so the forms have no OnClose that
 * removes them.
 */
#include "GameLogic/Framework/Samples/Samples.h"

#include "GameMain/Constant.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Text/Localization.h"

namespace GameLogic {

void TestUIForm::Describe(Fields& fields) {
    UGuiForm::Describe(fields);
    fields.Method("OnClickOpenTestUIForm2Btn", this, &TestUIForm::OnClickOpenTestUIForm2Btn);
}

void TestUIForm::OnOpen(const UserData& userData) {
    UGuiForm::OnOpen(userData);
    GameEvent::AddEventListener(Events::UGUIFormOpen, Opening(), [](EUIFormType) {});
    NetworkManager::AddEvent(CMD_BagInfo, Opening(), [](const S2C_BagInfo&) {});
}

void TestUIForm2::Describe(Fields& fields) {
    UGuiForm::Describe(fields);
    fields.Method("OnChangeLanguage_EN", this, &TestUIForm2::OnChangeLanguage_EN);
    fields.Method("OnChangeLanguage_CN", this, &TestUIForm2::OnChangeLanguage_CN);
    fields.Method("OnClickCloseBtn", this, &TestUIForm2::OnClickCloseBtn);
    fields.Method("OnClickRefreshBtn", this, &TestUIForm2::OnClickRefreshBtn);
}

void TestUIForm2::OnOpen(const UserData& userData) {
    UGuiForm::OnOpen(userData);
    GameEvent::AddEventListener(Events::UGUIFormOpen, Opening(), [](EUIFormType) {});
}

// Both calls are needed: the first switches the localized texts, the second the config tables, and
// one alone would leave the two in different languages.
void TestUIForm2::ChangeLanguage(std::string_view language) {
    Localization::SetLanguage(language);
    TableMgr::SwitchLanguages(language);
}

// The state must be a trigger that the animator knows; without an animator nothing happens.
void PlayerTest::Play(std::string_view state) {
    if (const auto animator = GetComponentInChildren<Animator>())
        animator->SetTrigger(state);
}

REGISTER_COMPONENT(TestUIForm);
REGISTER_COMPONENT(TestUIForm2);
REGISTER_COMPONENT(PlayerTest);

} // namespace GameLogic
