/*
 * Sends requests as coroutines whose failures travel as exceptions until they become rejections.
 * The functions in Detail build signed options and hand them through Exchange to RestClient::Send,
 * which waits, repeats after lost connections, and throws when it gives up; Exchange then opens
 * the envelope of an accepted reply. Post alone also reports its start and end. The observers it
 * tells are shared by the whole run and are set by Init.
 */
#include "GameProto/Network/Http/HttpPromises.h"

#include "GameBase/Utils.h"
#include "GameMain/AES256.h"
#include "Platform/Core/PerRun.h"
#include "Platform/Core/Time.h"

namespace GameProto {
namespace {

struct Observers {
    std::function<void(const RequestException&)> onException;
    HttpStartDelegate onStart;
    HttpEndDelegate onEnd;
};
PerRun<Observers> observers;

RequestException FailureOf(const std::string& url, const WebResponse& response) {
    RequestException failure(response.error);
    failure.url = url;
    failure.isNetworkError = response.result == WebResponse::Result::ConnectionError;
    // The two flags exclude each other: whatever is not a connection error counts as an HTTP
    // error, and Send does not repeat it.
    failure.isHttpError = !failure.isNetworkError;
    failure.statusCode = response.status;
    failure.response = response.body;
    return failure;
}

[[noreturn]] void FailForGood(const RequestException& failure) {
    // The observer hears of the failure before the throw, so it is told even if the exception is
    // later swallowed by whoever awaits the request.
    if (observers->onException)
        observers->onException(failure);
    throw failure;
}

} // namespace

Task<WebResponse> RestClient::Send(Options options) {
    WebRequest& request = options.request;
    // The query is added once, ahead of the loop, so repetitions reuse the finished address. For
    // a=1 and b=2, "/list" becomes "/list?a=1" and then "/list?a=1&b=2".
    for (const auto& [name, value] : options.queryParams)
        request.url +=
            (request.url.find('?') == std::string::npos ? "?" : "&") + EscapeUrl(name) + "=" + EscapeUrl(value);

    float delay = options.retrySecondsDelay;
    for (int repetitions = 0;; ++repetitions) {
        WebResponse response = co_await SendWebRequest(request);
        if (IsAcceptedStatus(response.status))
            co_return response;
        const RequestException failure = FailureOf(request.url, response);
        // `repetitions` counts the sends after the first, so `retries` = 2 allows three sends in
        // all.
        if (!failure.isNetworkError || repetitions >= options.retries)
            FailForGood(failure);

        // With `growDelay`, a delay of 2 and a base of 2, the pauses last 2, 4 and 8 seconds. The
        // callback comes after the pause, so that headers it signs carry the time of the new send
        // and not that of the failed one.
        co_await RealDelay(delay);
        if (options.growDelay)
            delay *= options.delayBase;
        if (options.retryCallback)
            options.retryCallback(request, failure, repetitions + 1);
    }
}

namespace HttpManager {
namespace {

constexpr char NotReachable[] = "NetworkReachability.NotReachable";
constexpr int PlainPostRetries = 2;

/// A request that is signed anew for each attempt. Throws when there is no server to send it to.
RestClient::Options Signed(const std::string& url, const std::string& path, std::string signedBody, int retries,
                           float delay) {
    if (url.empty())
        throw FailureOf(path, {.error = NoServer});
    // The lambda owns its copy of the body because it is stored as the retry callback and is
    // called long after this function has returned. Each call yields a new request id and time,
    // and so a new signature.
    const auto sign = [signedBody = std::move(signedBody)] { return GetHeader(signedBody, HttpConstant::JsonContent); };
    return {.request = {.url = url + path, .headers = sign(), .timeoutSeconds = CONST_TIME_OUT_SECOND},
            .retries = retries,
            .retrySecondsDelay = delay,
            .retryCallback = [sign](WebRequest& request, const RequestException&, int) { request.headers = sign(); }};
}

Task<Detail::RawReply> Exchange(RestClient::Options options) {
    const WebResponse response = co_await RestClient::Send(std::move(options));
    co_return OpenEnvelope(response.body, PayloadForm::Value, NameMatch::Exact);
}

// The arguments are taken by value, since the coroutine is still using them after DownloadFile has
// returned.
Task<> Download(Promise<WebResponse> promise, std::string url, std::string path, int retries) {
    try {
        auto options = Signed(url, GetPath(path), "", retries, UsualRetryDelay);
        WebResponse response = co_await RestClient::Send(std::move(options));
        promise.Resolve(std::move(response));
    } catch (const std::exception&) {
        promise.Reject(Detail::CurrentRejection());
    }
}

} // namespace

void Init(std::function<void(const RequestException&)> onException, HttpStartDelegate onStart, HttpEndDelegate onEnd) {
    *observers = {std::move(onException), std::move(onStart), std::move(onEnd)};
}

Task<Detail::RawReply> Detail::Post(std::string url, std::string path, std::string json, int retries, float delay) {
    const std::string id = GetNewGuid();
    const double start = Time::RealNow();
    // `path` is captured by reference, so the end is reported with the path as it then stands:
    // once GetPath has run below, the rooted and versioned one, whereas `onStart` got the
    // caller's.
    const auto end = [&](bool ok, const std::string& result) {
        if (observers->onEnd)
            observers->onEnd(id, path, ok, result, static_cast<float>(Time::RealNow() - start));
    };
    if (observers->onStart)
        observers->onStart(id, path);

    try {
        // Checked before anything is signed or sent, so a device without a network fails at once
        // instead of waiting through the retry delays.
        if (!Reachability::IsReachable())
            FailForGood(
                FailureOf(url + path, {.status = NotReachableStatus, .error = NotReachable, .body = NotReachable}));
        path = GetPath(path);
        auto options = Signed(url, path, json, retries, delay);
        // The signature covers the plain JSON, but the body that travels is enciphered. A retry
        // replaces only the headers; this body is sent again unchanged.
        options.request.body = CodeUtils::Encode(json);
        // Opening the envelope happens inside the `try` too, so an exception from it is reported
        // as a failed end, although the transfer itself succeeded.
        RawReply reply = co_await Exchange(std::move(options));
        end(true, "Ok");
        co_return reply;
    } catch (const std::exception& error) {
        end(false, error.what());
        // Rethrown for Settle, which turns it into the promise's rejection.
        throw;
    }
}

Task<Detail::RawReply> Detail::PostPlain(std::string path, std::string json) {
    auto options = Signed(NetConstant::GetServerUrl(), GetPath(path), json, PlainPostRetries, UsualRetryDelay);
    // The move has to come after Signed, which takes its own copy of the text to sign.
    options.request.body = std::move(json);
    co_return co_await Exchange(std::move(options));
}

Task<Detail::RawReply> Detail::PostFile(std::string url, std::string path, std::string bytes, int retries,
                                        float delay) {
    // "avatar" becomes "/file/avatar" here. The signature is made over an empty body, so the bytes
    // are not part of it.
    auto options = Signed(url, GetPath(path, "file"), "", retries, delay);
    options.request.body = std::move(bytes);
    co_return co_await Exchange(std::move(options));
}

Task<Detail::RawReply> Detail::Get(std::string url, std::string path, HttpHeaders queryParams, int retries,
                                   float delay) {
    auto options = Signed(url, GetPath(path), "", retries, delay);
    options.queryParams = std::move(queryParams);
    co_return co_await Exchange(std::move(options));
}

RequestException Detail::CurrentRejection() {
    try {
        // A bare `throw` raises the exception now being handled again, only to sort it by type.
        // Outside a `catch` block it would end the program, so call this from a handler only.
        throw;
    } catch (const RequestException& rejection) {
        return rejection;
    } catch (const std::exception& error) {
        // Just the message survives for other exceptions: the address stays empty, the status 0
        // and both error flags false.
        return RequestException(error.what());
    }
}

std::string Detail::ExceptionText(const std::exception& error) {
    return Utils::GetExceptionString(&error);
}

Promise<WebResponse> DownloadFile(std::string url, std::string path, int retries) {
    Promise<WebResponse> promise;
    // The coroutine belongs to the run and not to the caller; it settles the promise that is
    // returned here.
    Coroutine::Start(Owner::Run(), Download(promise, std::move(url), std::move(path), retries));
    return promise;
}

Task<> RetryDelay(float seconds, std::function<void()> action) {
    co_await Delay(seconds);
    // `action` must not be empty, because calling an empty `std::function` throws.
    action();
}

} // namespace HttpManager
} // namespace GameProto
