#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Testing {

/// The game server's HTTP interface on loopback. It checks signatures and seals replies with code of its own, so that
/// a fault in the game's cannot cancel itself out. A request with a bad signature gets 401, an unknown path 404.
class HttpPeer {
public:
    static constexpr char AppKey[] = "k3Yt0Te5tW1thAn0th1ngE1se9Zq";
    static constexpr int SecretOffset = 5;
    static constexpr char RequestPassphrase[] = "passphrase-for-test-request";
    static constexpr char ReplyPassphrase[] = "passphrase-for-replies";

    struct Request {
        std::string method;
        std::string target; ///< The path with its query.
        std::map<std::string, std::string> headers;
        std::string body;      ///< As sent.
        std::string plainBody; ///< Deciphered, where it was enciphered.
        std::string plainRequestId;
    };

    struct Answer {
        std::string data; ///< The JSON of the reply message.
        int errorCode = 0;
        std::string msg;
        int status = 200;
        bool dataAsValue = false;           ///< JSON requests get the object itself, not a text that holds it.
        std::optional<std::string> rawBody; ///< Sent in place of the envelope.
    };

    enum class Security { Plain, UntrustedCertificate };

    explicit HttpPeer(Security security = Security::Plain);
    ~HttpPeer();

    std::string Address() const;

    /// Answers every later request for `path`, such as "/v1/login".
    void On(const std::string& path, Answer answer);
    /// The requests for `path` so far, refused ones included.
    std::vector<Request> Received(const std::string& path) const;

private:
    struct State;
    std::unique_ptr<State> _state;
};

} // namespace Testing
