#pragma once

#include <map>
#include <string>
#include <vector>

namespace Testing {

/// The game server's end of the TCP channel, on loopback. It has no thread: the test calls `Pump` between frames.
class TcpPeer {
public:
    struct Frame {
        int route = 0;
        int sequence = 0;
        std::string payload;

        std::string Bytes() const;
    };

    TcpPeer();
    TcpPeer(const TcpPeer&) = delete;
    ~TcpPeer();

    int Port() const { return _port; }
    int Connections() const { return _connections; }
    bool Connected() const { return _client >= 0; }

    /// Accepts a connection, reads the frames that have arrived and answers them.
    void Pump();
    /// Answers every later request on `route` with `payload`, under the request's sequence number.
    void On(int route, std::string payload = {}) { _answers[route] = std::move(payload); }
    void Send(const std::string& bytes);
    void Drop();

    const std::vector<Frame>& Received() const { return _received; }
    int Count(int route) const;

private:
    int _listener = -1;
    int _client = -1;
    int _port = 0;
    int _connections = 0;
    std::string _pending;
    std::map<int, std::string> _answers;
    std::vector<Frame> _received;
};

} // namespace Testing
