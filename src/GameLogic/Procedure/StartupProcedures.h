#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Core/Task.h"
#include "Platform/Core/Timer.h"
#include "Platform/Framework/Procedure.h"

// The road from the first frame to the home screen, in the order of this file.

namespace pb {
class ConnectMessage;
}

namespace GameLogic {

/// A step of the start-up. When its work throws, the player is shown why and may try it again or quit.
class ProcedureBase : public Procedure {
public:
    /// Starts over from the login, closing the main screen.
    static void ChangeToProcedureAuth();

protected:
    virtual Task<> Run() = 0;

    template <class Next>
    static void ChangeTo() {
        ProcedureMachine::Instance().ChangeTo<Next>();
    }

    /// Shows the message box. `textKey` tells the player what failed; `detail` is for whoever has to mend it. With
    /// `startAnew`, the box also offers that, and its choice runs it before the step is tried again.
    void Fail(std::string_view textKey, std::string_view detail, std::function<void()> startAnew = {});

    /// Drops whatever `_attempt` owns and runs the step from its beginning.
    void Retry();

    Lifetime _attempt{this};
    /// The text for an error that `Run` throws.
    std::string_view _failureKey = "launch_failed_content";

private:
    void OnEnter() final { Retry(); }
    Task<> RunAndCatch();
};

/// Applies the stored language, sound and screen shape.
class ProcedureLaunch final : public ProcedureBase {
    Task<> Run() override;
};

/// The first-run records, the consent flow and the terms of use.
class ProcedureSplash final : public ProcedureBase {
public:
    static constexpr float Seconds = 1;

private:
    Task<> Run() override;
};

/// Makes sure that the assets are there. They ship with the game, so there is nothing to download.
class ProcedureInitPackage final : public ProcedureBase {
    Task<> Run() override;
};

/// Loads the configuration tables.
class ProcedurePreload final : public ProcedureBase {
    Task<> Run() override;
};

/// Brings the game logic to life.
class ProcedureLoadAssembly final : public ProcedureBase {
    Task<> Run() override;
};

/// Identifies the device, starts the outside services and the local server, and waits for the player's data.
class ProcedureAuth final : public ProcedureBase {
    Task<> Run() override;
    void CheckGuid();
    void InitServices();
    void BeginEnterGame();
    void OnConnectError(const pb::ConnectMessage& message);
    void OnConnectClosed(const pb::ConnectMessage& message);
    /// Once for each attempt, although an error is followed by a close.
    void OfferRetry(const pb::ConnectMessage& message);
    /// A game server may take the connection and then say nothing: each of its answers that the start waits for has
    /// a deadline, past which the start fails.
    void AwaitServer(std::string_view what);
    void OnServerSilent(std::string_view what);
    void OnDataReady();
    void OnLoadingFinished();
    void EnterGame();

    bool _connected = false;
    Timer _serverDeadline;
};

class ProcedureStartGame final : public ProcedureBase {
    Task<> Run() override;
};

/// Loads the home scene.
class ProcedureChangeScene final : public ProcedureBase {
    Task<> Run() override;
};

} // namespace GameLogic
