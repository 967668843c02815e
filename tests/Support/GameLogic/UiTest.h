#pragma once

#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "Support/Pointer.h"

#include <set>

namespace Testing {

using namespace GameLogic;

/// An engine with the tables and the UI root, but no save, no server and no scene.
class UiTest : public PointerTest {
protected:
    static constexpr Vec2 Phone{1080, 1920};
    static constexpr Vec2 TallPhone{1080, 2400};
    static constexpr Vec2 Tablet{1536, 2048};

    UiTest() { Boot(); }

    /// Starts a new run on a screen of this shape. Call it after `WriteAsset`, too.
    void Reboot(Vec2 screenShape = Phone);

    /// Opens a form and waits until a dialog has scaled in. Empty when it did not open or has closed again.
    template <class T = UGuiForm>
    Ref<T> Open(EUIFormType type, UserData userData = {}) {
        UIExtension::OpenUIForm(type, std::move(userData));
        Settle();
        return UIExtension::GetUIForm<T>(type);
    }

    /// Long enough for a dialog to scale in or out.
    void Settle() { StepSeconds(0.4f); }

    /// Instantiates a template that is written in the test on the UI's root canvas, beneath every form.
    static Ref<Node> BuildUi(std::string_view xml);

    /// The named sprites that the active images below a node show.
    static std::set<std::string> ShownSprites(const Node& root);
    /// What is decoded for a form before its first frame: its template's sprites, those that the template's fields
    /// name, and those that its tables name.
    static std::set<std::string> SpritesNamedAhead(EUIFormType type);

private:
    void Boot();
};

} // namespace Testing
