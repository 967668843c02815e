#pragma once

#include "GameProto/Network/Http/HttpManager.h"
#include "GameProto/Network/Http/NetConstant.h"
#include "GameProto/Network/Http/NetResponse.h"
#include "Platform/Core/Promise.h"

// Requests whose outcome is a promise: await it, or chain `Then` and `Catch`. A rejection is a `RequestException`.

namespace GameProto {

struct RequestException : std::runtime_error {
    explicit RequestException(const std::string& message) : std::runtime_error(message) {}

    std::string url;
    bool isHttpError = false;
    bool isNetworkError = false;
    int statusCode = 0;
    std::string response;
};

namespace RestClient {

struct Options {
    WebRequest request;
    HttpHeaders queryParams;
    int retries = 0; ///< Repetitions after a failed connection. A status that is refused is never repeated.
    float retrySecondsDelay = 0;
    bool growDelay = false; ///< Multiplies the delay by `delayBase` at each further repetition.
    float delayBase = 2;
    /// Runs before each repetition, and may change the request.
    std::function<void(WebRequest&, const RequestException&, int repetition)> retryCallback;
};

/// The reply, if its status is accepted; throws otherwise.
Task<WebResponse> Send(Options options);

} // namespace RestClient

namespace HttpManager {

inline constexpr int CONST_TIME_OUT_SECOND = 30;
inline constexpr float UsualRetryDelay = 2;
/// The status of the error with which `Post` fails at once when the device has no network.
inline constexpr int NotReachableStatus = 444;

/// Resolves with nothing for a reply without an envelope.
template <class T>
using ReplyPromise = Promise<std::optional<NetResponse<T>>>;

/// `onException` hears of every request that fails for good; the other two hear of `Post` only.
void Init(std::function<void(const RequestException&)> onException, HttpStartDelegate onStart, HttpEndDelegate onEnd);

namespace Detail {

using RawReply = std::optional<RawResponse>;

Task<RawReply> Post(std::string url, std::string path, std::string json, int retries, float delay);
Task<RawReply> PostPlain(std::string path, std::string json);
Task<RawReply> PostFile(std::string url, std::string path, std::string bytes, int retries, float delay);
Task<RawReply> Get(std::string url, std::string path, HttpHeaders queryParams, int retries, float delay);

/// The error that is being handled, as a rejection.
RequestException CurrentRejection();

template <class T>
Task<> Settle(ReplyPromise<T> promise, Task<RawReply> request) {
    try {
        const RawReply raw = co_await request;
        promise.Resolve(raw ? std::optional(MapResponse<T>(*raw, NameMatch::Exact)) : std::nullopt);
    } catch (const std::exception&) {
        promise.Reject(CurrentRejection());
    }
}

template <class T>
ReplyPromise<T> Start(Task<RawReply> request) {
    ReplyPromise<T> promise;
    Coroutine::Start(Owner::Run(), Settle<T>(promise, std::move(request)));
    return promise;
}

std::string ExceptionText(const std::exception& error);

} // namespace Detail

/// Posts a record as JSON, enciphered.
template <class T, class Body>
ReplyPromise<T> Post(std::string url, std::string path, Body body, int retries, float retrySecondsDelay) {
    return Detail::Start<T>(Detail::Post(url, path, WritePayload(std::move(body)), retries, retrySecondsDelay));
}

template <class T, class Body>
ReplyPromise<T> Post(std::string path, Body body, int retries, float retrySecondsDelay) {
    return Post<T>(NetConstant::GetServerUrl(), std::move(path), std::move(body), retries, retrySecondsDelay);
}

/// Posts a record as plain JSON, in three attempts at most.
template <class T, class Body>
ReplyPromise<T> PostThenEvent(std::string path, Body body) {
    return Detail::Start<T>(Detail::PostPlain(std::move(path), WritePayload(std::move(body))));
}

/// Posts bytes as they are, to a path of the version group "file".
template <class T>
ReplyPromise<T> PostFile(std::string url, std::string path, std::string bytes, int retries, float retrySecondsDelay) {
    return Detail::Start<T>(Detail::PostFile(url, path, std::move(bytes), retries, retrySecondsDelay));
}

template <class T>
ReplyPromise<T> Get(std::string url, std::string path, HttpHeaders queryParams, int retries, float retrySecondsDelay) {
    return Detail::Start<T>(Detail::Get(url, path, std::move(queryParams), retries, retrySecondsDelay));
}

/// Resolves with the reply as it came.
Promise<WebResponse> DownloadFile(std::string url, std::string path, int retries);

/// `Post` with callbacks. Beside the server's codes, `onFailed` gets -1 for a reply without an envelope, -4 for a
/// failed request, and -2 or -3 when a callback threw while handling a reply or a failure.
template <class T, class Body>
void PostMsgToServer0(Owner owner, std::string path, Body request, std::function<void(int code, const T&)> success,
                      std::function<void(int code, const std::string& message, const T*)> onFailed, int retries) {
    const auto fail = [onFailed](int code, const std::string& message, const T* data = nullptr) {
        if (onFailed)
            onFailed(code, message, data);
    };
    const auto onReply = [success, fail](const std::optional<NetResponse<T>>& reply) {
        try {
            if (!reply)
                fail(-1, "response is null");
            else if (!reply->IsSucceedAndDataNotNull())
                fail(reply->error_code, reply->msg, reply->Data());
            else if (success)
                success(reply->error_code, *reply->data);
        } catch (const std::exception& error) {
            fail(-2, Detail::ExceptionText(error));
        }
    };
    const auto onRejection = [fail](const std::exception& rejection) {
        try {
            fail(-4, Detail::ExceptionText(rejection));
        } catch (const std::exception& error) {
            fail(-3, Detail::ExceptionText(error));
        }
    };
    Post<T>(std::move(path), std::move(request), retries, UsualRetryDelay)
        .Then(owner, onReply)
        .Catch(owner, onRejection);
}

Task<> RetryDelay(float seconds, std::function<void()> action);

} // namespace HttpManager
} // namespace GameProto
