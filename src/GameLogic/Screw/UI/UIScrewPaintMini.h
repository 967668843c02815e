#pragma once

#include "GameLogic/Framework/Forms/BaseDialog.h"
#include "GameMain/Constant.h"

namespace GameLogic {

/// Form 504: hands the screen to one of the opening story's picture levels, and the story back once it is painted.
/// The story's talk steps ask `ShowPaintMini` whether a picture opens or its character only changes pose.
class UIScrewPaintMini : public BaseDialog {
public:
    struct Data {
        /// 90001, 90002 or 90003.
        int level = 0;
        /// The story's end action: an animation, whether it loops, and whether the story goes on after it.
        Events::PaintMiniEndAction paintEndAct;
    };

    /// Decides by the plot scene row and the talk step; does nothing for the others.
    static void ShowPaintMini(int plotSceneId, int step, const std::function<void()>& paintStartAction,
                              const Events::PaintMiniEndAction& paintEndAction);
    /// The animation that the story plays when the level closes; empty for an unknown level.
    static std::string_view ClosingAnimation(int level);

    /// Closes the dialog; the picture level's finish action.
    void FinishCallback() { Close(true); }

protected:
    void OnOpen(const UserData& userData) override;
    void OnClose(bool isShutdown, const UserData& userData) override;

private:
    PerOpening<std::optional<Data>> _data{this, Forgotten::AtClose};
    /// The home screen, when this opening hid it.
    PerOpening<Ref<UGuiForm>> _hiddenHome{this, Forgotten::AtClose};
};

} // namespace GameLogic
