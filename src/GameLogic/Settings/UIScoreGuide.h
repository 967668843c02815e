#pragma once

#include "GameLogic/Framework/Forms/BaseDialog.h"

namespace Platform {
class Button;
class Image;
class Text;
} // namespace Platform

namespace GameLogic {

/// Asks for one to five stars: four or five lead to the store page, fewer to the feedback dialog. "Later" keeps it away
/// for a day; after a second "later", or a rating, it never comes again on this device.
class UIScoreGuide : public BaseDialog {
public:
    using Action = std::function<void()>;

    static constexpr int SUBMIT_SHOW_TIMES = 1;
    static constexpr int LATER_SHOW_TIMES = 2;
    static constexpr int LATER_SHOW_INTERVAL = 86400;

    /// Opens or queues the prompt if there is a store page, the remote values allow it and it is not suppressed.
    /// `closeAction` runs once the player has answered, or at once when the result is false.
    static bool Show(Action closeAction = {});
    /// Whether earlier answers suppress it.
    static bool IsBreakShow();

    static int LaterCount();
    static int ShowCount();
    static bool IsFirstOpenScoreGuide() { return ShowCount() < 1; }
    /// Forgets every answer.
    static void CleanShowState();

    void Describe(Fields& fields) override;

protected:
    void OnInit(const UserData& userData) override;
    void OnOpen(const UserData& userData) override;
    void OnClose(bool isShutdown, const UserData& userData) override;

private:
    void RefreshStar(int count);
    void ShowStars();
    void RefreshSubmitBtnState(int count);
    void OnClickLaterButton();
    void OnClickSubmitButton();
    void Finish();

    /// Each has a button.
    std::vector<Ref<Image>> _stars;
    Ref<Button> _submitButton;
    Ref<Image> _btnImg;
    Ref<Text> _btnTxt;

    PerOpening<int> _starCount{this};
    PerOpening<Action> _actionOnClose{this};
};

} // namespace GameLogic
