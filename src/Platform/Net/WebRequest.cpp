/*
 * Runs HTTP transfers inside the frame loop, with no thread of its own. `SendWebRequest` keeps a
 * `Transfer` in its coroutine frame, lets it do a little work after each `NextFrame`, and moves
 * the response out once `Poll` reports the end. A failed setup also ends in a finished `Transfer`,
 * so the coroutine has a single path for good and bad outcomes. The library is reached through
 * function pointers looked up at run time. Escaping text for URLs and asking the device for a
 * usable network interface stand beside this and share no state with a transfer.
 */
#include "Platform/Net/WebRequest.h"

#include "Platform/Core/Error.h"
#include "Platform/Core/PerRun.h"
#include "Platform/Core/SharedLibrary.h"

#include <curl/curl.h>
#include <fmt/format.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <array>
#include <memory>

namespace Platform {
namespace {

/// Replies are buffered whole, so a peer must not be able to send without end.
constexpr size_t MaxBodyLength = 64 << 20;

/// The transfer library, loaded by the first request: with all that it needs it is some two dozen libraries, and a
/// run without a server sends nothing.
struct CurlLibrary {
    // Must stay the first member: members are initialised in the order of declaration, and each
    // pointer below is looked up through it.
    SharedLibrary library{"libcurl.so.4"};
// `decltype` takes only the type from the curl header and does not call or link the function, so
// the name is resolved in the loaded library alone.
#define QH_CURL_FUNCTION(name) decltype(&::name) name = library.Find<decltype(&::name)>(#name)
    QH_CURL_FUNCTION(curl_easy_init);
    QH_CURL_FUNCTION(curl_easy_cleanup);
    QH_CURL_FUNCTION(curl_easy_setopt);
    QH_CURL_FUNCTION(curl_easy_getinfo);
    QH_CURL_FUNCTION(curl_easy_nextheader);
    QH_CURL_FUNCTION(curl_easy_strerror);
    QH_CURL_FUNCTION(curl_easy_escape);
    QH_CURL_FUNCTION(curl_free);
    QH_CURL_FUNCTION(curl_slist_append);
    QH_CURL_FUNCTION(curl_slist_free_all);
    QH_CURL_FUNCTION(curl_multi_init);
    QH_CURL_FUNCTION(curl_multi_cleanup);
    QH_CURL_FUNCTION(curl_multi_add_handle);
    QH_CURL_FUNCTION(curl_multi_remove_handle);
    QH_CURL_FUNCTION(curl_multi_perform);
    QH_CURL_FUNCTION(curl_multi_info_read);
    QH_CURL_FUNCTION(curl_multi_strerror);
#undef QH_CURL_FUNCTION
};

/// Throws, naming the library, when it cannot be loaded; a later call tries again.
const CurlLibrary& Curl() {
    static const CurlLibrary library;
    return library;
}

// Turns one of the pointers in `CurlLibrary` into a deleter. A `unique_ptr` skips its deleter when
// it holds null, so a `Transfer` whose library failed to load does not call `Curl()` again from
// its destructor, where an exception would end the program.
template <auto Release>
struct Releaser {
    void operator()(auto* handle) const { (Curl().*Release)(handle); }
};

// One request and its curl handles. Curl keeps raw pointers to `_errorText`, `_response.body` and
// the request body, so the object must stay where it was built; the declared destructor and the
// `unique_ptr` members rule out both moving and copying.
class Transfer {
public:
    explicit Transfer(WebRequest request) : _request(std::move(request)) {
        try {
            _easy.reset(Curl().curl_easy_init());
            _multi.reset(Curl().curl_multi_init());
        } catch (const Error& error) {
            Fail(error.what());
            return;
        }
        for (const auto& [name, value] : _request.headers) {
            // The explicit length 3 brings the NUL into the search set. A line break would start a
            // further header, and a NUL would cut the line short in `c_str()`.
            if ((name + value).find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
                Fail(fmt::format("The header \"{}\" holds a line break.", name));
                return;
            }
            // Curl reads "Name:" without a value as an order to leave that header out; "Name;"
            // makes it send the header empty.
            AddHeader(value.empty() ? name + ";" : name + ": " + value);
        }
        AddHeader("Expect:"); // Or a large body would wait a second for leave that few servers give.

        Set(CURLOPT_URL, _request.url.c_str());
        Set(CURLOPT_PROTOCOLS_STR, "http,https");
        Set(CURLOPT_SSL_VERIFYPEER, 1L);
        Set(CURLOPT_SSL_VERIFYHOST, 2L);
        Set(CURLOPT_HTTPHEADER, _headers.get());
        Set(CURLOPT_TIMEOUT, long{_request.timeoutSeconds});
        Set(CURLOPT_NOSIGNAL, 1L);
        Set(CURLOPT_QUICK_EXIT, 1L); // Abandoning a transfer must not wait for its name lookup.
        Set(CURLOPT_ERRORBUFFER, _errorText.data());
        Set(CURLOPT_WRITEFUNCTION, &AppendBody);
        Set(CURLOPT_WRITEDATA, &_response.body);
        // An empty body that is present still makes a POST. The size is given explicitly because
        // the data may hold NUL bytes, and curl does not copy it, so `_request` has to outlive the
        // transfer.
        if (_request.body) {
            Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(_request.body->size()));
            Set(CURLOPT_POSTFIELDS, _request.body->data());
        }
        if (const CURLMcode code = Curl().curl_multi_add_handle(_multi.get(), _easy.get()); code != CURLM_OK)
            Fail(Curl().curl_multi_strerror(code));
    }

    // Runs before the members are destroyed, so the easy handle has left the multi handle by the
    // time either is cleaned up.
    ~Transfer() {
        if (_multi)
            Curl().curl_multi_remove_handle(_multi.get(), _easy.get());
    }

    /// Does what can be done without waiting; true once the response is complete.
    bool Poll() {
        if (_done)
            return true;
        // Both calls below insist on a counter, but the value is not used: with a single transfer
        // in the multi handle, the first message is its end.
        int count = 0;
        if (const CURLMcode code = Curl().curl_multi_perform(_multi.get(), &count); code != CURLM_OK)
            Fail(Curl().curl_multi_strerror(code));
        else if (const CURLMsg* news = Curl().curl_multi_info_read(_multi.get(), &count))
            Finish(news->data.result);
        return _done;
    }

    WebResponse TakeResponse() { return std::move(_response); }

private:
    // Curl passes 1 as the second argument, so `length` is the number of bytes. Returning a
    // different number makes curl abort the transfer with a write error: a body of exactly
    // 67108864 bytes passes, one byte more does not.
    static size_t AppendBody(char* data, size_t, size_t length, void* target) {
        auto& body = *static_cast<std::string*>(target);
        if (body.size() + length > MaxBodyLength)
            return 0;
        body.append(data, length);
        return length;
    }

    // `curl_easy_setopt` is variadic and converts nothing, so `value` must already have the type
    // that the option expects. That is why callers write `1L` and `long{...}`.
    void Set(CURLoption option, auto value) { Curl().curl_easy_setopt(_easy.get(), option, value); }

    void AddHeader(const std::string& line) {
        // Appending returns the head of the list, so ownership goes out through `release` and
        // comes back through `reset`. The list copies the text, so a temporary `line` is enough.
        _headers.reset(Curl().curl_slist_append(_headers.release(), line.c_str()));
    }

    // Replaces the whole response, so a partly received body is dropped, and the defaults leave
    // `ConnectionError` and status 0.
    void Fail(std::string reason) {
        _response = {.error = std::move(reason)};
        _done = true;
    }

    void Finish(CURLcode code) {
        if (code != CURLE_OK)
            return Fail(_errorText[0] ? _errorText.data() : Curl().curl_easy_strerror(code));

        long status = 0;
        Curl().curl_easy_getinfo(_easy.get(), CURLINFO_RESPONSE_CODE, &status);
        _response.status = static_cast<int>(status);
        // Redirections are not followed, so a 302 arrives here and counts as a success, while a
        // 404 becomes a `ProtocolError` with the text "HTTP status 404".
        _response.result = status >= 400 ? WebResponse::Result::ProtocolError : WebResponse::Result::Success;
        _response.error = fmt::format("HTTP status {}", status);
        // Passing the previous header back in yields the next one, and null ends the loop. A
        // header that was sent twice gives two entries.
        for (curl_header* header = nullptr;
             (header = Curl().curl_easy_nextheader(_easy.get(), CURLH_HEADER, -1, header));)
            _response.headers.emplace_back(header->name, header->value);
        _done = true;
    }

    WebRequest _request;
    WebResponse _response;
    std::array<char, CURL_ERROR_SIZE> _errorText{};
    // Curl does not copy this list. Members are destroyed in reverse order, so declaring it before
    // `_easy` keeps it alive until the handle that uses it is gone.
    std::unique_ptr<curl_slist, Releaser<&CurlLibrary::curl_slist_free_all>> _headers;
    std::unique_ptr<CURL, Releaser<&CurlLibrary::curl_easy_cleanup>> _easy;
    std::unique_ptr<CURLM, Releaser<&CurlLibrary::curl_multi_cleanup>> _multi;
    bool _done = false;
};

struct ReachabilityOverride {
    std::optional<bool> reachable;
};
PerRun<ReachabilityOverride> reachabilityOverride;

} // namespace

std::string_view NameOf(WebResponse::Result result) {
    // Must keep the order of the enumerators, whose values are the indices; `at` throws for a
    // value outside them.
    constexpr std::array names = {"Success", "ConnectionError", "ProtocolError"};
    return names.at(static_cast<size_t>(result));
}

Task<WebResponse> SendWebRequest(WebRequest request) {
    Transfer transfer(std::move(request));
    // Waits before the first poll, so even a request that failed in the constructor answers one
    // frame later at the earliest.
    do {
        co_await NextFrame();
    } while (!transfer.Poll());
    co_return transfer.TakeResponse();
}

std::string EscapeUrl(std::string_view text) {
    // Curl takes a length of 0 as an order to measure the text itself, and a `string_view` need
    // not end in a NUL.
    if (text.empty())
        return {};
    // "a b&c" becomes "a%20b%26c". Nothing catches here, so unlike `SendWebRequest` this throws
    // when the library cannot be loaded.
    const std::unique_ptr<char, Releaser<&CurlLibrary::curl_free>> escaped(
        Curl().curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size())));
    return escaped.get();
}

bool Reachability::IsReachable() {
    if (const auto fixed = reachabilityOverride->reachable)
        return *fixed;

    ifaddrs* first = nullptr;
    if (getifaddrs(&first) != 0)
        return true; // Unknown: let the request find out.
    const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> interfaces(first, &freeifaddrs);
    for (const ifaddrs* entry = first; entry; entry = entry->ifa_next) {
        const int family = entry->ifa_addr ? entry->ifa_addr->sa_family : AF_UNSPEC;
        // Comparing with `IFF_RUNNING` alone demands that the loopback bit is clear: a running
        // loopback interface has both bits and fails.
        const bool running = (entry->ifa_flags & (IFF_RUNNING | IFF_LOOPBACK)) == IFF_RUNNING;
        if (running && (family == AF_INET || family == AF_INET6))
            return true;
    }
    return false;
}

void Reachability::Override(std::optional<bool> reachable) {
    reachabilityOverride->reachable = reachable;
}

} // namespace Platform
