/*
 * Points the engine at test peers through a settings file, then steps frames while the peers get
 * real time to answer. Deploy keeps the TCP peer's pointer without owning it, so the peer must
 * outlive the waits that pump it.
 */
#include "Support/GameProto/NetworkTest.h"

#include "Platform/Core/Files.h"
#include "Platform/Net/WebRequest.h"
#include "Platform/Storage/KeyValueStore.h"

#include <thread>

namespace Testing {

void DeployOnLoopback(const std::filesystem::path& dataFolder, const std::string& httpAddress, int tcpPort) {
    // The doubled braces are literal ones to fmt. Values go in unescaped, so an address must hold
    // no quote or backslash.
    WriteFileAtomically(dataFolder / "deployment.json",
                        fmt::format(R"({{"serverUrl": "{}", "appKey": "{}", "secretOffset": {}, )"
                                    R"("requestPassphrase": "{}", "replyPassphrase": "{}", )"
                                    R"("useTcp": {}, "tcpHost": "127.0.0.1", "tcpPort": {}}})",
                                    httpAddress, HttpPeer::AppKey, HttpPeer::SecretOffset, HttpPeer::RequestPassphrase,
                                    HttpPeer::ReplyPassphrase, tcpPort != 0, tcpPort));
}

void NetworkTest::Deploy(const std::string& httpAddress, TcpPeer* tcp) {
    _tcp = tcp;
    DeployOnLoopback(dataFolder.Path(), httpAddress, tcp ? tcp->Port() : 0);
    Preferences().Remove("init_server_url");
    Restart();
    Reachability::Override(true);
}

bool NetworkTest::WaitFor(const std::function<bool()>& condition) {
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        Step();
        if (_tcp)
            _tcp->Pump();
        // Steps do not wait for real time. With this pause there are at most 20000 of them in ten
        // seconds, about 333 seconds of game time.
        std::this_thread::sleep_for(500us);
    }
    return true;
}

} // namespace Testing
