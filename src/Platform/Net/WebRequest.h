#pragma once

#include "Platform/Core/Task.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct WebRequest {
    std::string url; ///< http or https.
    HttpHeaders headers;
    std::optional<std::string> body; ///< With a body it is a POST, without one a GET.
    int timeoutSeconds = 0;          ///< For the whole transfer; 0 sets no limit.
};

struct WebResponse {
    enum class Result {
        Success,
        ConnectionError, ///< No whole reply: no connection, a certificate that is not trusted, a time-out.
        ProtocolError,   ///< A reply with a status of 400 or more.
    };

    Result result = Result::ConnectionError;
    int status = 0;    ///< 0 after a connection error.
    std::string error; ///< The reason for a connection error, else the status as text.
    HttpHeaders headers;
    std::string body;
};

std::string_view NameOf(WebResponse::Result result);

/// Runs a request a little each frame. Certificates and host names are checked and redirections are not followed.
/// Failures are in the response, never thrown. The transfer is abandoned when the waiting coroutine ends.
Task<WebResponse> SendWebRequest(WebRequest request);

/// Escapes a name or value for a query string.
std::string EscapeUrl(std::string_view text);

namespace Reachability {

/// Whether the device has a network beyond itself. It says nothing about any server.
bool IsReachable();

/// Fixes the answer for the rest of the run, or with nothing lets the device answer again.
void Override(std::optional<bool> reachable);

} // namespace Reachability

} // namespace Platform
