#pragma once

#include "GameLogic/Archieve/LocalSave.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/LocalServer/Bridges.h"
#include "GameLogic/Mediator/MediatorManager.h"
#include "GameMain/Constant.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/Network/GameData.h"
#include "GameProto/Network/NetworkManager.h"
#include "Support/GameProto/NetworkTest.h"

#include <gmock/gmock.h>

namespace GameLogic {

/// The mediators and the local server, started as the start-up procedures do it, without any screen.
class ConnectedTest : public Testing::NetworkTest {
protected:
    /// The steps up to the data-ready reply, which with the TCP channel on is the game server's to send.
    void BeginStartUp() {
        TableMgr::Init();
        LocalSave::Prepare();
        MediatorManager::Instance().Init();
        GameEvent::Send(Events::UserLogin);
        if (NetworkManager::UseSocket()) {
            const int inits = tcp.Count(CMD_DataInit);
            tcp.On(CMD_Auth);
            NetworkManager::Instance().Start("127.0.0.1", tcp.Port());
            ASSERT_TRUE(WaitFor([&] { return tcp.Count(CMD_DataInit) > inits; }));
            Push(CMD_DataReady, S2C_DataReady());
        } else {
            NetworkManager::Instance().FireEventLocal(CMD_DataReady, S2C_DataReady());
        }
    }

    void StartUp() {
        BeginStartUp();
        ASSERT_TRUE(WaitFor([] { return GameData::Instance().DataIsReady(); }));
    }

    void Push(RouteType route, const NetMessage& message) {
        tcp.Send(Testing::TcpPeer::Frame{route, 0, message.SerializeAsString()}.Bytes());
    }

    /// Lets what is on its way to or from the peers arrive.
    void Settle() {
        int frames = 0;
        EXPECT_TRUE(WaitFor([&] { return ++frames > 30; }));
    }

    /// Waits until the form is there and has scaled in.
    [[nodiscard]] bool AwaitForm(EUIFormType form) {
        const bool opened = WaitFor([form] { return UIExtension::HasUIForm(form); });
        Settle();
        return opened;
    }

    void OpenForm(EUIFormType form, UserData data = {}) {
        UIExtension::OpenUIForm(form, std::move(data));
        ASSERT_TRUE(AwaitForm(form));
    }

    static int Diamonds() { return GameData::Instance().GetPlayerInfo()->counter().diamond(); }
    static int Coins() { return GameData::Instance().GetPlayerInfo()->counter().coin(); }

    /// Gives the save something to tell it by, and returns its coins.
    int Earn(int coins) {
        C2LBridge::C2LHandler().AddCoin(coins, UsageCommon, "test");
        Step(2);
        return Coins();
    }

    Testing::TcpPeer tcp;
};

} // namespace GameLogic
