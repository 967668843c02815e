#pragma once

#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Scene/Scene.h"
#include "Support/GameLogic/ServicesTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace Testing {

using namespace GameLogic;

/// A dressing screen with the test in the server's place: what the screen sends, and what it reports at a task's end,
/// are kept. `Stage` builds the scene behind it.
template <class Stage>
class DressScreenTest : public Stage, private INetworkRedirector {
protected:
    explicit DressScreenTest(EUIFormType form) : _form(form) { Answer(); }
    ~DressScreenTest() override { NetworkManager::Instance().SetRedirector(nullptr); }

    /// The test answers from now on. Call it again after a reboot.
    void Answer() { NetworkManager::Instance().SetRedirector(this); }

    static bool Shows(std::string_view path) {
        const Ref<Node> node = Scene::Find(path, Inactive::Include);
        return node && node->ActiveInHierarchy();
    }
    bool IsOpen() const { return UIExtension::HasUIForm(_form); }
    /// An offer of the list, where it takes taps.
    static std::string Item(int id) { return fmt::format("Tray/List/Viewport/Content/{}/Back", id); }
    int Sent(RouteType route) const { return static_cast<int>(std::ranges::count(requests, route)); }

    struct Unplayable {
        int taskId;
        const char* what;
    };
    /// Each of these tasks cannot be played: opened by `open`, the screen closes at once, the mission panel comes back,
    /// and nothing is reported or sent.
    void ExpectEachAbandoned(std::initializer_list<Unplayable> tasks, const std::function<void(int)>& open) {
        for (const Unplayable& task : tasks) {
            UIExtension::TryCloseUIFrom(EUIFormType::UITaskPanel);
            this->Settle();
            open(task.taskId);
            this->Settle();
            EXPECT_FALSE(IsOpen()) << task.what;
            EXPECT_TRUE(UIExtension::IsExist(EUIFormType::UITaskPanel)) << task.what;
            EXPECT_FALSE(reported) << task.what << " must not be sent as done";
        }
        EXPECT_TRUE(requests.empty());
    }

    std::optional<int> reported;
    std::vector<RouteType> requests;
    std::vector<std::string> bodies;
    AnalyticsFile events{this->dataFolder.Path(), "events"};

private:
    bool NeedRedirect(RouteType) const override { return true; }
    void SendMessage(RouteType route, const NetMessage& message, int) override {
        requests.push_back(route);
        bodies.push_back(message.ShortDebugString());
    }

    EUIFormType _form;
};

} // namespace Testing
