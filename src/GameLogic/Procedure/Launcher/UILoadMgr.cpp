#include "GameLogic/Procedure/Launcher/UILoadMgr.h"

#include "GameLogic/Utility/FeedbackHelper.h"
#include "Platform/Scene/Component.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Scene/Templates.h"
#include "Platform/Ui/InputField.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {
namespace {

/// A launcher screen that ends with a yes or a no.
class LauncherDialog final : public Component {
public:
    static Ref<LauncherDialog> Show(std::string_view templateName) {
        const Ref<Node> node = Templates::Instantiate(templateName);
        Scene::Keep(*node);
        return node->GetComponent<LauncherDialog>();
    }

    void Describe(Fields& fields) override {
        fields("text", text)("detail", detail)("input", input);
        fields.Method("Confirm", this, &LauncherDialog::Confirm).Method("Cancel", this, &LauncherDialog::Cancel);
    }

    Ref<Text> text;
    Ref<Text> detail;
    Ref<InputField> input;
    Signal<> confirmed;
    Signal<> cancelled;

private:
    void Confirm() { End(confirmed); }
    void Cancel() { End(cancelled); }

    void End(const Signal<>& outcome) {
        if (GetNode().IsBeingDestroyed())
            return;
        GetNode().Destroy();
        outcome();
    }
};

REGISTER_COMPONENT(LauncherDialog);

} // namespace

void UILoadMgr::ShowMessageBox(MessageBox box) {
    const auto dialog = LauncherDialog::Show("Launcher/UILoadTip");
    dialog->text->SetText(std::move(box.text));
    dialog->detail->SetText(std::move(box.detail));
    dialog->confirmed.Connect(box.owner, std::move(box.onConfirm));
    dialog->cancelled.Connect(box.owner, std::move(box.onCancel));
}

void UILoadMgr::ShowPolicy(std::function<void()> onAccept) {
    const auto dialog = LauncherDialog::Show("Launcher/UIPolicy");
    dialog->confirmed.Connect(dialog, std::move(onAccept));
}

void UILoadMgr::ShowNativeFeedBack() {
    const auto dialog = LauncherDialog::Show("Launcher/UINativeFeedBack");
    dialog->confirmed.Connect(dialog, [dialog] { FeedbackHelper::OpenEmail(dialog->input->GetText()); });
}

} // namespace GameLogic
