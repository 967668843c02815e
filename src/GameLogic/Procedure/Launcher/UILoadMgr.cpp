/*
 * Builds launcher dialogs from templates and wires the caller's actions to their buttons. Show
 * takes the data out of the variant before it creates a node, so wrong data leaves no dialog
 * behind. Each button leads to End, which closes the dialog and fires the one signal that belongs
 * to that button.
 */
#include "GameLogic/Procedure/Launcher/UILoadMgr.h"

#include "GameLogic/Settings/FeedbackHelper.h"
#include "Platform/Core/Error.h"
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
    static Ref<LauncherDialog> Show(std::string_view name) {
        const Ref<Node> node = Templates::Instantiate(fmt::format("Launcher/{}", name));
        Scene::Keep(*node);
        return node->GetComponent<LauncherDialog>();
    }

    void Describe(Fields& fields) override {
        fields("text", text)("detail", detail)("input", input)("startAnew", startAnew);
        fields.Method("Confirm", this, &LauncherDialog::Confirm)
            .Method("Cancel", this, &LauncherDialog::Cancel)
            .Method("StartAnew", this, &LauncherDialog::StartAnew);
    }

    // A template needs only the fields its branch in Show uses: the text, detail and startAnew of
    // UILoadTip, or the input of UINativeFeedBack.
    Ref<Text> text;
    Ref<Text> detail;
    Ref<InputField> input;
    /// The button of the third choice, where the screen has one.
    Ref<Node> startAnew;
    Signal<> confirmed;
    Signal<> cancelled;
    Signal<> startedAnew;

private:
    void Confirm() { End(confirmed); }
    void Cancel() { End(cancelled); }
    void StartAnew() { End(startedAnew); }

    void End(const Signal<>& outcome) {
        // A second press while the node is on its way out is ignored, so one dialog gives one
        // outcome.
        if (GetNode().IsBeingDestroyed())
            return;
        // Closed before the outcome fires, because the action may show another dialog. The signal
        // is a member of this component, so the component has to outlive this call.
        GetNode().Destroy();
        outcome();
    }
};

REGISTER_COMPONENT(LauncherDialog);

template <class Data>
Data Take(std::string_view name, UILoadMgr::ScreenData& data) {
    // The data is moved out, so it can be taken only once.
    if (Data* wanted = std::get_if<Data>(&data))
        return std::move(*wanted);
    throw Error("The launcher screen {} is shown with the data of another", name);
}

} // namespace

void UILoadMgr::Show(std::string_view name, ScreenData data) {
    if (name == UIDefine::UILoadTip) {
        MessageBox box = Take<MessageBox>(name, data);
        const auto dialog = LauncherDialog::Show(name);
        dialog->text->SetText(std::move(box.text));
        dialog->detail->SetText(std::move(box.detail));
        dialog->confirmed.Connect(box.owner, std::move(box.onConfirm));
        dialog->cancelled.Connect(box.owner, std::move(box.onCancel));
        // An empty function converts to false, which hides the button when there is no third
        // action.
        dialog->startAnew->SetActive(static_cast<bool>(box.onStartAnew));
        if (box.onStartAnew)
            dialog->startedAnew.Connect(box.owner, std::move(box.onStartAnew));
    } else if (name == UIDefine::UIPolicy) {
        Policy policy = Take<Policy>(name, data);
        const auto dialog = LauncherDialog::Show(name);
        // Policy carries no owner, so the dialog itself owns the connection.
        dialog->confirmed.Connect(dialog, std::move(policy.onAccept));
    } else if (name == UIDefine::UINativeFeedBack) {
        // Called for its check alone: anything but empty data throws.
        Take<std::monostate>(name, data);
        const auto dialog = LauncherDialog::Show(name);
        // The text is read when the player confirms, so it holds what was typed by then.
        dialog->confirmed.Connect(dialog, [dialog] { FeedbackHelper::OpenEmail(dialog->input->GetText()); });
    } else {
        throw Error("There is no launcher screen {}", name);
    }
}

} // namespace GameLogic
