#pragma once

#include "GameBase/Singleton.h"
#include "GameLogic/Archieve/CancellableWait.h"
#include "GameProto/Network/Messages.h"
#include "Platform/Core/Signal.h"
#include "Platform/Services/ObjectStorage.h"

namespace GameLogic {

/// The cloud archive to download, and the account that owns it.
struct PullArchieveData {
    ArchieveInfo Info;
    LoginAccountType Type = LoginAccountType_Unknown;
    std::string AccountId;
};

/// Moves the save to and from object storage, with credentials that the game server issues for each transfer. They
/// come over the TCP channel only: without it a transfer waits until the next one, or `CancelTask`, ends it.
/// Every task gives false when it failed or was cancelled, and has then changed nothing.
class CosManager : public Singleton<CosManager> {
public:
    CosManager();

    /// `from` names the trigger, for the log.
    Task<bool> PushArchieve(std::string from);

    /// Downloads the archive beside the save. `progress` reaches the total exactly once, and only when the file has
    /// been found sound: that is the moment to send `Events::ChangeLocalArchieve`.
    Task<bool> PullArchieve(PullArchieveData data, ObjectStorage::Progress progress);

    /// Swaps the downloaded archive in, waiting two seconds at most for its download to end. `start` runs just before
    /// the files move and `end` after; either may be empty. The game must then be started anew.
    Task<bool> ChangeArchieve(ArchieveInfo info, std::function<void()> start, std::function<void()> end);

    /// Whether the swap that `Events::ChangeLocalArchieve` asked for has succeeded.
    Signal<bool> swapEnded;

    void CancelTask() { _wait.Cancel(); }
    void CancelPullArchieve() { CancelTask(); }

private:
    using Token = std::optional<CosTokenInfo>;

    /// Forgets `token`, sends the request and waits for its reply to bring a new one.
    Task<bool> RefreshToken(Token* token, RouteType route, const NetMessage* request);
    void OnTokenReturn(Token& token, ErrCodes code, const CosTokenInfo& info);

    CancellableWait _wait;
    Token _putToken;
    Token _pullToken;
    bool _downloaded = false;
};

enum class ArchieveTransportState { None, Normal, Cos };
enum class ArchieveTransportType { None, Http, Cos };

/// The second way up, which needs no TCP channel: the whole save as the body of a post. There is no such way down.
class HttpTransport : public Singleton<HttpTransport> {
public:
    /// Nobody is told how it ends.
    void PushArchieve(std::string_view from);

    ArchieveTransportType GetTransportType() const { return ArchieveTransportType::Http; }
    ArchieveTransportState GetTransportState() const { return _state; }
    void SetTransportState(ArchieveTransportState state) { _state = state; }

private:
    ArchieveTransportState _state = ArchieveTransportState::Normal;
};

} // namespace GameLogic
