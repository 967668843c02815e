/*
 * Carries requests whose outcome goes to callbacks. Detail::Start launches Run, which signs and
 * sends in a loop until a status is accepted or the attempts are used up; Deliver then decodes the
 * reply, tells the observers and runs the caller's step. The GET functions take a shorter way: one
 * send, no repetition and no observers. On top of this, HttpRestfulManager asks for the server's
 * time and passes its offset from the device's clock to a listener. The observers and that
 * listener are state shared by the whole run.
 */
#include "GameProto/Network/Http/HttpRestful.h"

#include "GameBase/GameEvent.h"
#include "GameMain/AES256.h"
#include "GameMain/Constant.h"
#include "GameProto/Network/Http/NetConstant.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/PerRun.h"
#include "Platform/Core/Strings.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Timer.h"

namespace GameProto {
namespace HttpRestful {
namespace {

constexpr int TimeoutSeconds = 20;
constexpr float RetryPauseSeconds = 2;

struct Observers {
    HttpExceptionDelegate onException;
    HttpStartDelegate onStart;
    HttpEndDelegate onEnd;
    bool hearOfSuccess = true;
};
PerRun<Observers> observers;

/// One try at a call, as the observers see it.
class Attempt {
public:
    explicit Attempt(std::string path) : _path(std::move(path)) {
        // The member initialisers have run by the time this body starts, so the id is already made
        // and the clock is already read.
        if (observers->hearOfSuccess && observers->onStart)
            observers->onStart(_id, _path);
    }

    void End(bool ok, const std::string& result) const {
        // With `hearOfSuccess` off a failure still gets through, and the observers then see an end
        // for which they were told no start, since the outcome was not known at that point.
        if ((!ok || observers->hearOfSuccess) && observers->onEnd)
            observers->onEnd(_id, _path, ok, result, static_cast<float>(Time::RealNow() - _start));
    }

private:
    std::string _path;
    std::string _id = HttpManager::GetNewGuid();
    double _start = Time::RealNow();
};

void Fail(const Detail::Call& call, int code, const std::string& message) {
    // The owner is tested at the moment of the call, because it may have ended while the request
    // was under way.
    if (call.owner.IsAlive() && call.failed)
        call.failed(code, message);
}

// Binary bodies are sent as they are and signed as if empty. The two text kinds are signed in
// plain form and sent enciphered; of these, BinaryText still goes out under the binary content
// type.
WebRequest Signed(const Detail::Call& call, std::string url) {
    const bool binary = call.kind == Detail::Body::Binary;
    const char* contentType = call.kind == Detail::Body::Json ? HttpConstant::JsonContent : HttpConstant::BinaryContent;
    return {.url = std::move(url),
            .headers = HttpManager::GetHeader(binary ? "" : call.body, contentType),
            .body = binary ? call.body : CodeUtils::Encode(call.body),
            .timeoutSeconds = TimeoutSeconds};
}

void Deliver(const Detail::Call& call, const Attempt& attempt, const std::string& body) {
    // Declared outside the `try` so that only decoding is guarded. The step runs after the block,
    // and an exception from a caller's callback is therefore not mistaken for an unreadable reply.
    std::function<void()> deliver;
    try {
        const auto raw = call.kind == Detail::Body::Json ? OpenEnvelope(body, PayloadForm::Value, NameMatch::IgnoreCase)
                                                         : OpenEnvelope(body, PayloadForm::Text, NameMatch::Exact);
        if (raw)
            deliver = call.read(*raw);
    } catch (const std::exception& error) {
        // A reply can be many megabytes, or not text at all, and what the log and the reports get of it must not be
        // able to pass for anything else.
        Log::Warning("The reply to {} cannot be read: {}", call.path, Excerpt(error.what()));
        attempt.End(false, "data parse error:" + Excerpt(body));
        return Fail(call, NotDecodable, Excerpt(body));
    }
    // Reported before the callback runs, so the measured time leaves out the caller's own work. A
    // reply without an envelope also ends as "Ok" for the observers, while the caller gets
    // NoEnvelope.
    attempt.End(true, "Ok");
    if (deliver)
        deliver();
    else
        Fail(call, NoEnvelope, Excerpt(body));
}

Task<> Run(Detail::Call call) {
    if (!NetConstant::HasServer()) {
        // Without this pause the failure would reach the caller from inside its own call to post,
        // before that call had returned.
        co_await NextFrame();
        co_return Fail(call, TransferFailed, HttpManager::NoServer);
    }

    const std::string path = HttpManager::GetPath(call.path);
    // Counting starts at 1 and includes the first send: `attempts` = 2 means two sends with one
    // pause between them. A refused status is repeated just like a lost connection, unlike in
    // RestClient::Send.
    for (int count = 1;; ++count) {
        const Attempt attempt(path);
        // Signing inside the loop gives each send its own request id and time.
        const WebResponse response = co_await SendWebRequest(Signed(call, NetConstant::GetServerUrl() + path));
        if (IsAcceptedStatus(response.status))
            co_return Deliver(call, attempt, response.body);
        if (count >= call.attempts) {
            attempt.End(false, response.error);
            Fail(call, TransferFailed, response.error);
            // Told after the caller, and only for a transfer that failed for good; a reply that
            // cannot be decoded does not come this way.
            if (observers->onException)
                observers->onException(path, TransferFailed, response.error, std::string(NameOf(response.result)));
            co_return;
        }
        co_await RealDelay(RetryPauseSeconds);
    }
}

Task<> RunGet(std::string url, std::function<void(bool, const std::string&)> done) {
    WebRequest request{std::move(url), HttpManager::GetHeader("", HttpConstant::JsonContent)};
    const WebResponse response = co_await SendWebRequest(std::move(request));
    const bool accepted = IsAcceptedStatus(response.status);
    // The text is the body or the error, depending on the flag, so `done` has to look at the flag
    // first.
    if (done)
        done(accepted, accepted ? response.body : response.error);
}

} // namespace

void Init(HttpExceptionDelegate onException, HttpStartDelegate onStart, HttpEndDelegate onEnd) {
    *observers = {std::move(onException), std::move(onStart), std::move(onEnd), observers->hearOfSuccess};
}

void SetLogEnable(bool enabled) {
    observers->hearOfSuccess = enabled;
}

void RunInMainThread(std::function<void()> action) {
    Timer::NextFrame(Owner::Run(), [action = std::move(action)] {
        try {
            if (action)
                action();
        } catch (const std::exception& error) {
            Log::Error("HttpRestfull run exception:{}", error.what());
        }
    });
}

std::string Decode(std::string_view text) {
    return AES256::Decrypt(text);
}

void Get(Owner owner, std::string url, std::function<void(bool, const std::string&)> done) {
    Coroutine::Start(owner, RunGet(std::move(url), std::move(done)));
}

void Detail::Start(Call call) {
    // Run by the run and not by the call's owner: when that owner ends, its callbacks are skipped,
    // but the observers and the response event still get the outcome.
    Coroutine::Start(Owner::Run(), Run(std::move(call)));
}

void Detail::Announce(const HttpArgs& args) {
    GameEvent::Send(Events::OnHttpResponse, args);
}

void Detail::Get(Owner owner, std::string url, std::function<void(const std::optional<RawResponse>&)> done) {
    if (!url.starts_with("http")) {
        if (!NetConstant::HasServer()) {
            // Put off to the next frame, so `done` does not run before this function has returned.
            Timer::NextFrame(owner, [done] { done(std::nullopt); });
            return;
        }
        // The path is joined as it stands and must bring its own leading slash: for the version
        // "v1", "/notice" ends in "/v1/notice".
        url = fmt::format("{}/{}{}", NetConstant::GetServerUrl(), NetConstant::API_VERSION, url);
    }
    // The qualified name matters, as a plain `Get` would find Detail's own function first. `raw`
    // stays empty for a refused status and for an envelope that throws, and `done` is called
    // outside the `try`, so its own exceptions are not logged as an unreadable reply.
    HttpRestful::Get(owner, url, [url, done](bool accepted, const std::string& body) {
        std::optional<RawResponse> raw;
        try {
            if (accepted)
                raw = OpenEnvelope(body, PayloadForm::Value, NameMatch::IgnoreCase);
        } catch (const std::exception& error) {
            Log::Warning("The reply to {} cannot be read: {}", url, Excerpt(error.what()));
        }
        done(raw);
    });
}

} // namespace HttpRestful

namespace HttpRestfulManager {
namespace {

/// The year 10000. Beyond it date arithmetic, and soon the time in milliseconds, would overflow.
constexpr int64_t LatestTime = 253402300800;

PerRun<Ref<ISyncTime>> syncTimeListener;

} // namespace

void RequestServerTime(Owner owner, std::function<void(int64_t)> ok, HttpRestful::Failure failed) {
    const auto onReply = [ok, failed](const S2C_HTTP_SyncTime* reply) {
        // The reply may be null, so that is tested first. The bounds are exclusive: 0, which an
        // unset field would give, is refused, and so is LatestTime itself.
        const bool valid = reply && reply->errcode() == ErrCodes::Ok && reply->ts() > 0 && reply->ts() < LatestTime;
        if (valid && ok)
            ok(reply->ts());
        else if (!valid && failed)
            failed(HttpRestful::NotDecodable, "The reply holds no time.");
    };
    if (NetConstant::HasServer()) {
        HttpRestful::PostProtobuf<S2C_HTTP_SyncTime>(owner, HttpConstant::URL_Sync_Time, C2S_HTTP_SyncTime(), onReply,
                                                     failed);
    } else if (ok) {
        // Answers in the next frame, so that `ok` is called after the return here as well, just as
        // with a server.
        Timer::NextFrame(owner, [ok] { ok(WallClock::UnixSeconds()); });
    }
}

void SetSyncTimeListener(Ref<ISyncTime> listener) {
    *syncTimeListener = listener;
}

void SyncTime() {
    if (!NetConstant::HasServer())
        return; // The device's clock is the server's, and the offset stays as it is.
    RequestServerTime(
        Owner::Run(),
        [](int64_t seconds) {
            // Tested when the reply arrives, since there may be no listener. The offset is
            // positive when the device is behind: a server time of 1000100 against a device time
            // of 1000000 gives 100.
            if (*syncTimeListener)
                (*syncTimeListener)->OnSyncTimeReturn(seconds - WallClock::UnixSeconds());
        },
        [](int code, const std::string& message) { Log::Error("SyncTime failed code:{} msg:{}", code, message); });
}

} // namespace HttpRestfulManager
} // namespace GameProto
