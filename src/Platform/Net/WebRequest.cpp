#include "Platform/Net/WebRequest.h"

#include "Platform/Core/PerRun.h"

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

template <auto Release>
struct Releaser {
    void operator()(auto* handle) const { Release(handle); }
};

class Transfer {
public:
    explicit Transfer(WebRequest request) : _request(std::move(request)) {
        for (const auto& [name, value] : _request.headers) {
            if ((name + value).find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
                Fail(fmt::format("The header \"{}\" holds a line break.", name));
                return;
            }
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
        if (_request.body) {
            Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(_request.body->size()));
            Set(CURLOPT_POSTFIELDS, _request.body->data());
        }
        if (const CURLMcode code = curl_multi_add_handle(_multi.get(), _easy.get()); code != CURLM_OK)
            Fail(curl_multi_strerror(code));
    }

    ~Transfer() { curl_multi_remove_handle(_multi.get(), _easy.get()); }

    /// Does what can be done without waiting; true once the response is complete.
    bool Poll() {
        if (_done)
            return true;
        int count = 0;
        if (const CURLMcode code = curl_multi_perform(_multi.get(), &count); code != CURLM_OK)
            Fail(curl_multi_strerror(code));
        else if (const CURLMsg* news = curl_multi_info_read(_multi.get(), &count))
            Finish(news->data.result);
        return _done;
    }

    WebResponse TakeResponse() { return std::move(_response); }

private:
    static size_t AppendBody(char* data, size_t, size_t length, void* target) {
        auto& body = *static_cast<std::string*>(target);
        if (body.size() + length > MaxBodyLength)
            return 0;
        body.append(data, length);
        return length;
    }

    void Set(CURLoption option, auto value) { curl_easy_setopt(_easy.get(), option, value); }

    void AddHeader(const std::string& line) { _headers.reset(curl_slist_append(_headers.release(), line.c_str())); }

    void Fail(std::string reason) {
        _response = {.error = std::move(reason)};
        _done = true;
    }

    void Finish(CURLcode code) {
        if (code != CURLE_OK)
            return Fail(_errorText[0] ? _errorText.data() : curl_easy_strerror(code));

        long status = 0;
        curl_easy_getinfo(_easy.get(), CURLINFO_RESPONSE_CODE, &status);
        _response.status = static_cast<int>(status);
        _response.result = status >= 400 ? WebResponse::Result::ProtocolError : WebResponse::Result::Success;
        _response.error = fmt::format("HTTP status {}", status);
        for (curl_header* header = nullptr; (header = curl_easy_nextheader(_easy.get(), CURLH_HEADER, -1, header));)
            _response.headers.emplace_back(header->name, header->value);
        _done = true;
    }

    WebRequest _request;
    WebResponse _response;
    std::array<char, CURL_ERROR_SIZE> _errorText{};
    std::unique_ptr<curl_slist, Releaser<curl_slist_free_all>> _headers;
    std::unique_ptr<CURL, Releaser<curl_easy_cleanup>> _easy{curl_easy_init()};
    std::unique_ptr<CURLM, Releaser<curl_multi_cleanup>> _multi{curl_multi_init()};
    bool _done = false;
};

struct ReachabilityOverride {
    std::optional<bool> reachable;
};
PerRun<ReachabilityOverride> reachabilityOverride;

} // namespace

std::string_view NameOf(WebResponse::Result result) {
    constexpr std::array names = {"Success", "ConnectionError", "ProtocolError"};
    return names.at(static_cast<size_t>(result));
}

Task<WebResponse> SendWebRequest(WebRequest request) {
    Transfer transfer(std::move(request));
    do {
        co_await NextFrame();
    } while (!transfer.Poll());
    co_return transfer.TakeResponse();
}

std::string EscapeUrl(std::string_view text) {
    if (text.empty())
        return {};
    const std::unique_ptr<char, Releaser<curl_free>> escaped(
        curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size())));
    return escaped.get();
}

bool Reachability::IsReachable() {
    if (const auto fixed = reachabilityOverride->reachable)
        return *fixed;

    ifaddrs* first = nullptr;
    if (getifaddrs(&first) != 0)
        return true; // Unknown: let the request find out.
    const std::unique_ptr<ifaddrs, Releaser<freeifaddrs>> interfaces(first);
    for (const ifaddrs* entry = first; entry; entry = entry->ifa_next) {
        const int family = entry->ifa_addr ? entry->ifa_addr->sa_family : AF_UNSPEC;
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
