#pragma once

#include "GameLogic/Framework/UIExtension/Buttons.h"

namespace Platform {
class Text;
}

namespace GameLogic {

/// The buttons that bind the save to an account and unbind it. It starts the login engine and shows the results.
class LoginPanel : public Component {
public:
    /// Whether this device can sign in and this deployment can bind: otherwise a screen hides the panel.
    static bool IsAvailable();

    /// Fields: one `entry` element for each platform.
    void Describe(Fields& fields) override { fields("entry", _entries); }

protected:
    void OnAwake() override;
    void OnEnable() override { Render(); }

private:
    struct Entry {
        /// "apple", "google" or "facebook".
        std::string platform;
        Ref<Button> item;
        Ref<Text> titleLogin;
        Ref<Text> titleLogout;
        /// Shows the diamonds that binding would give.
        Ref<Node> bubble;
        Ref<Text> diamondCount;

        void Describe(Fields& fields);
    };

    template <class LoginReply, class LogoutReply>
    void Listen(const char* platform, int loginRoute, int logoutRoute);

    void Render();
    void OnClick(const std::string& platform);

    std::vector<Entry> _entries;
    FastClickInterceptor _lock{1};
};

} // namespace GameLogic
