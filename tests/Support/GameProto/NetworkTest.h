#pragma once

#include "Support/HttpPeer.h"
#include "Support/Pointer.h"
#include "Support/TcpPeer.h"

namespace Testing {

/// Writes the deployment settings that point a game with this data folder at peers on loopback. Either peer may be
/// missing: an empty address, or port 0. They hold from the next run.
void DeployOnLoopback(const std::filesystem::path& dataFolder, const std::string& httpAddress, int tcpPort = 0);

class NetworkTest : public PointerTest {
protected:
    /// Restarts the run with these peers as its game server, on a device that has a network.
    void Deploy(const std::string& httpAddress, TcpPeer* tcp = nullptr);

    /// Steps, giving the peers real time, until the condition holds; false when it has not after ten real seconds.
    [[nodiscard]] bool WaitFor(const std::function<bool()>& condition);

private:
    TcpPeer* _tcp = nullptr;
};

} // namespace Testing
