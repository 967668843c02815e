/*
 * Speaks a framed protocol over one client socket without blocking, so the test's thread can pump
 * it between frames. Pump takes a new client, gathers bytes, cuts whole frames from them, and
 * records and answers each. Bytes of an unfinished frame wait for the next Pump.
 */
#include "Support/TcpPeer.h"

#include <arpa/inet.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace Testing {
namespace {

constexpr size_t HeaderLength = 12;

std::string Word(uint32_t value) {
    value = htonl(value);
    return {reinterpret_cast<const char*>(&value), sizeof value};
}

int WordAt(const std::string& bytes, size_t offset) {
    uint32_t value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return static_cast<int>(ntohl(value));
}

} // namespace

std::string TcpPeer::Frame::Bytes() const {
    // The length word leaves itself out but counts route and sequence. A payload of 5 bytes gives
    // 13, and 17 bytes in all.
    return Word(payload.size() + 8) + Word(route) + Word(sequence) + payload;
}

TcpPeer::TcpPeer() : _listener(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0)) {
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    auto* name = reinterpret_cast<sockaddr*>(&address);
    socklen_t length = sizeof address;
    // No port was given, so the kernel picks a free one and getsockname reads it back.
    if (bind(_listener, name, length) != 0 || listen(_listener, 4) != 0 || getsockname(_listener, name, &length) != 0)
        throw std::runtime_error("cannot listen on loopback");
    _port = ntohs(address.sin_port);
}

TcpPeer::~TcpPeer() {
    Drop();
    close(_listener);
}

void TcpPeer::Pump() {
    if (const int client = accept(_listener, nullptr, nullptr); client >= 0) {
        // A new client replaces the old one, and half a frame from the old connection must not run
        // into the new one's bytes.
        Drop();
        _client = client;
        ++_connections;
        const int on = 1; // Each Send must arrive by itself.
        setsockopt(_client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }

    std::array<char, 4096> chunk;
    ssize_t length = -1;
    // Ends with -1 when nothing more is waiting and with 0 when the client has closed its end.
    while (Connected() && (length = recv(_client, chunk.data(), chunk.size(), MSG_DONTWAIT)) > 0)
        _pending.append(chunk.data(), length);

    while (_pending.size() >= HeaderLength && std::ssize(_pending) >= WordAt(_pending, 0) + 4) {
        const size_t size = WordAt(_pending, 0) + 4;
        const Frame frame{WordAt(_pending, 4), WordAt(_pending, 8), _pending.substr(HeaderLength, size - HeaderLength)};
        _pending.erase(0, size);
        _received.push_back(frame);
        if (_answers.contains(frame.route))
            Send(Frame{frame.route, frame.sequence, _answers[frame.route]}.Bytes());
    }
    // Closing waits until here, so that frames sent just before the client closed are still
    // recorded.
    if (length == 0)
        Drop();
}

void TcpPeer::Send(const std::string& bytes) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE that
    // would end the program.
    send(_client, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

void TcpPeer::Drop() {
    if (Connected())
        close(std::exchange(_client, -1));
    _pending.clear();
}

int TcpPeer::Count(int route) const {
    return static_cast<int>(std::ranges::count(_received, route, &Frame::route));
}

} // namespace Testing
