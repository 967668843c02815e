#pragma once

#include "GameProto/Network/Http/HttpManager.h"
#include "GameProto/Network/Http/NetResponse.h"

namespace GameProto {

/// The argument of the game event that follows every decoded reply to a Protocol Buffers request.
struct HttpArgs {
    int errorCode = 0;
    std::string path; ///< As the caller gave it.
    const NetMessage* data = nullptr;
};

/// The main transport to the game server's HTTP interface: signs a request, repeats a failed transfer after two
/// seconds, opens the reply's envelope and calls back, always on a later frame and never by throwing.
///
///     HttpRestful::PostProtobuf<S2C_HTTP_Login>(this, HttpConstant::URL_User_Init, request,
///         [this](const S2C_HTTP_Login* reply) { ... }, [this](int code, const std::string& message) { ... });
///
/// Callbacks may be empty. They are dropped when their owner ends; the request itself still runs to its end.
namespace HttpRestful {

/// Failure codes of our own, beside the server's positive ones.
inline constexpr int NoEnvelope = -100;
inline constexpr int NotDecodable = -101;
inline constexpr int TransferFailed = -105;

inline constexpr int UsualAttempts = 2;

/// The reply is null when the server sent none.
template <class Reply>
using Success = std::function<void(const Reply* reply)>;
using Failure = std::function<void(int code, const std::string& message)>;

using HttpExceptionDelegate =
    std::function<void(const std::string& path, int code, const std::string& message, const std::string& result)>;

/// Installs the observers of all requests.
void Init(HttpExceptionDelegate onException, HttpStartDelegate onStart, HttpEndDelegate onEnd);
/// Off, the observers hear only of failures.
void SetLogEnable(bool enabled);

/// Runs `action` in the next frame; what it throws is logged.
void RunInMainThread(std::function<void()> action);

/// Deciphers what the server enciphered. Throws as `AES256::Decrypt` does.
std::string Decode(std::string_view text);

namespace Detail {

enum class Body { Binary, BinaryText, Json };

struct Call {
    Owner owner;
    std::string path;
    Body kind = Body::Binary;
    std::string body;
    int attempts = 1;
    /// Maps the reply onto its type, throwing when it does not fit, and returns the step that delivers it.
    std::function<std::function<void()>(const RawResponse&)> read;
    Failure failed;
};

void Start(Call call);
void Announce(const HttpArgs& args);
/// `done` gets nothing unless the reply was accepted and its envelope opened.
void Get(Owner owner, std::string url, std::function<void(const std::optional<RawResponse>&)> done);

template <class Reply>
void PostForMessage(Call call, Success<Reply> ok) {
    call.read = [owner = call.owner, path = call.path, kind = call.kind, ok,
                 failed = call.failed](const RawResponse& raw) -> std::function<void()> {
        return [=, response = MapResponse<Reply>(raw, NameMatch::IgnoreCase)] {
            if (owner.IsAlive() && response.IsSucceed() && ok)
                ok(response.Data());
            else if (owner.IsAlive() && !response.IsSucceed() && failed)
                failed(response.error_code, response.msg);
            if (kind == Body::Binary)
                Announce({response.error_code, path, response.Data()});
        };
    };
    Start(std::move(call));
}

} // namespace Detail

/// Posts a message in its wire form. `attempts` counts the first one too.
template <class Reply>
void PostProtobuf(Owner owner, std::string path, const NetMessage& request, Success<Reply> ok = {}, Failure failed = {},
                  int attempts = UsualAttempts) {
    Detail::PostForMessage<Reply>(
        {owner, std::move(path), Detail::Body::Binary, request.SerializeAsString(), attempts, {}, std::move(failed)},
        std::move(ok));
}

/// The same for callbacks that capture nothing shorter-lived than the run.
template <class Reply>
void PostProtobuf(std::string path, const NetMessage& request, Success<Reply> ok = {}, Failure failed = {},
                  int attempts = UsualAttempts) {
    PostProtobuf<Reply>(Owner::Run(), std::move(path), request, std::move(ok), std::move(failed), attempts);
}

/// Posts a text, enciphered, to a path that answers with a message.
template <class Reply>
void PostProtobufText(Owner owner, std::string path, std::string text, Success<Reply> ok = {}, Failure failed = {},
                      int attempts = UsualAttempts) {
    Detail::PostForMessage<Reply>(
        {owner, std::move(path), Detail::Body::BinaryText, std::move(text), attempts, {}, std::move(failed)},
        std::move(ok));
}

/// Posts JSON, enciphered. `ok` gets every decoded reply, whatever the server's code in it.
template <class Reply, class Request>
void Post(Owner owner, std::string path, Request request, std::function<void(int code, const Reply*)> ok = {},
          Failure failed = {}, int attempts = UsualAttempts) {
    const auto read = [owner, ok](const RawResponse& raw) -> std::function<void()> {
        return [=, response = MapResponse<Reply>(raw, NameMatch::IgnoreCase)] {
            if (owner.IsAlive() && ok)
                ok(response.error_code, response.Data());
        };
    };
    Detail::Start({owner, std::move(path), Detail::Body::Json, WritePayload(std::move(request)), attempts, read,
                   std::move(failed)});
}

/// One GET of a whole address. `done` gets the body under an accepted status, and else the reason.
void Get(Owner owner, std::string url, std::function<void(bool ok, const std::string& text)> done);

/// One GET of a whole address, or of a path under the version group. `ok` is true only for a reply that was accepted
/// and decoded.
template <class Reply>
void Get(Owner owner, std::string url, std::function<void(bool ok, const Reply*)> done) {
    Detail::Get(owner, std::move(url), [done](const std::optional<RawResponse>& raw) {
        std::optional<NetResponse<Reply>> response;
        try {
            if (raw)
                response = MapResponse<Reply>(*raw, NameMatch::IgnoreCase);
        } catch (const std::runtime_error&) {
            // A payload that does not fit counts as no reply.
        }
        if (done)
            done(response.has_value(), response ? response->Data() : nullptr);
    });
}

} // namespace HttpRestful

class ISyncTime {
public:
    /// `delta` is the server's time minus the device's, in seconds.
    virtual void OnSyncTimeReturn(int64_t delta) = 0;

protected:
    ~ISyncTime() = default;
};

namespace HttpRestfulManager {

/// Asks for the server's time in Unix seconds. A reply without a time is a failure. When the deployment has no
/// server, the device's clock answers.
void RequestServerTime(Owner owner, std::function<void(int64_t seconds)> ok, HttpRestful::Failure failed);

void SetSyncTimeListener(Ref<ISyncTime> listener);
/// Asks for the time and tells the listener; a failure is only logged.
void SyncTime();

} // namespace HttpRestfulManager
} // namespace GameProto
