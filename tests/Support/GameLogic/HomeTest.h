#pragma once

#include "GameBase/Utils.h"
#include "GameLogic/Ads/AdManager.h"
#include "GameLogic/Archieve/LocalSave.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Manager/SceneTransition.h"
#include "GameMain/Constant.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Scene/Scene.h"
#include "Support/GameLogic/LocalServerTest.h"
#include "Support/GameLogic/ServicesTest.h"
#include "Support/GameLogic/UiTest.h"

namespace Testing {

/// The home screen with the test in the server's place: it sees the requests, and answers them or not.
class HomeTest : public UiTest, private INetworkRedirector {
protected:
    HomeTest() { Connect(); }
    ~HomeTest() override { NetworkManager::Instance().SetRedirector(nullptr); }

    /// A player at level 1 with full lives. Call it again after `Reboot`.
    void Connect() {
        _unanswered.clear();
        NetworkManager::Instance().SetRedirector(this);
        SceneTransition::SetCurSelectSceneType(ESceneType::DressUpScene);
        // Every unlock has been announced, and the first guide is over.
        Push<S2C_PlayerInfo>(CMD_PlayerInfo, "Level: 1 LiveLimit: 5 Setting: 1048575 "
                                             "Counter { Coin: 1000 Diamond: 100 Live: 5 Exp: 0 }");
        ReachLevel(1);
        LocalSave::SetMustGuideFinishMark();
    }

    /// Delivers a reply that is written in the protocol's text format. As a server's reply it answers the earliest
    /// request on the route that has had none, and ends its claim; with none waiting it is a push.
    template <class Reply>
    static void Push(RouteType route, const std::string& text) {
        int sequence = 0;
        if (const auto waiting = _unanswered.find(route); waiting != _unanswered.end() && !waiting->second.empty()) {
            sequence = waiting->second.front();
            waiting->second.erase(waiting->second.begin());
        }
        NetworkManager::Instance().FireEventLocal(route, FromText<Reply>(text), sequence);
    }
    static void ReachLevel(int level, const std::string& more = {}) {
        Push<S2C_ScrewInfo>(CMD_ScrewInfo, fmt::format("Info {{ LevelId: {} {} }}", level, more));
    }
    static void SetCounters(const std::string& counters) {
        Push<S2C_PlayerCounter>(CMD_PlayerCounter, "Counter { " + counters + " }");
    }
    static void SetNextLifeIn(int seconds) {
        Push<S2C_Tick>(CMD_Tick, fmt::format("LiveCdEndTime: {}", Utils::GetServerSeconds() + seconds));
    }

    /// The records are written, and ads shown, once the player has been asked for consent.
    void StartServices() {
        AdManager::Instance().Init();
        ASSERT_TRUE(StepUntil([] { return AdManager::Instance().IsConsentFlowFinished(); }));
        Step(2);
    }

    /// Until it takes taps.
    Ref<UGuiForm> OpenHome() {
        const Ref<UGuiForm> home = Open(EUIFormType::UIMain);
        StepSeconds(0.3f);
        return home;
    }

    static bool IsOpen(EUIFormType form) { return UIExtension::HasUIForm(form); }
    static bool IsShown(std::string_view path) { return static_cast<bool>(Scene::Find(path)); }
    static std::string Coins() { return TextAt("UIMainTopBar/Coin/Image_CoinBg/Label"); }
    int Sent(RouteType route) const { return static_cast<int>(std::ranges::count(_requests, route)); }
    /// The last request on the route in the protocol's short text form; empty when none was sent.
    std::string LastSent(RouteType route) const {
        const auto last = _lastRequests.find(route);
        return last == _lastRequests.end() ? std::string() : last->second;
    }

    AnalyticsFile events{dataFolder.Path(), "events"};

private:
    bool NeedRedirect(RouteType) const override { return true; }
    void SendMessage(RouteType route, const NetMessage& message, int sequence) override {
        _requests.push_back(route);
        _lastRequests[route] = message.ShortDebugString();
        _unanswered[route].push_back(sequence);
    }

    std::vector<RouteType> _requests;
    /// The sequence numbers of the requests that no reply has answered yet, by route.
    static inline std::map<RouteType, std::vector<int>> _unanswered;
    std::map<RouteType, std::string> _lastRequests;
};

} // namespace Testing
