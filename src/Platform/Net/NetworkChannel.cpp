/*
 * Runs one TCP connection at a time for a packet protocol that the helper defines, all from calls
 * to Update. Incoming bytes gather in a buffer until a whole packet can be cut off and handed
 * over, and outgoing frames wait in a queue until the socket takes them. Connection events are
 * queued as reports, which run at two fixed points of Update. A counter that changes with the
 * socket lets outdated work notice and stop.
 */
#include "Platform/Net/NetworkChannel.h"

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

#include <array>
#include <deque>
#include <functional>

namespace Platform {

using asio::ip::tcp;

std::string_view NameOf(NetworkErrorCode code) {
    // In the order of the enum, whose values index it; at() throws for a value past the end.
    constexpr std::array names = {
        "AddressFamilyError",           "SocketError",           "ConnectError", "SendError", "ReceiveError",
        "DeserializePacketHeaderError", "DeserializePacketError"};
    return names.at(static_cast<size_t>(code));
}

struct TcpNetworkChannel::State {
    explicit State(INetworkChannelHelper& channelHelper) : helper(channelHelper) {}

    /// Bounds the work of one frame, however fast the peer writes.
    static constexpr int MaxReadsPerUpdate = 16;

    INetworkChannelHelper& helper;
    // Declared before the socket, which uses it and so must be destroyed first.
    asio::io_context io{1};
    std::optional<tcp::socket> socket;
    /// Counts sockets, so that work begun for an earlier one can tell that it is out of date.
    int connection = 0;
    bool active = false;

    std::deque<std::string> sendQueue;
    // Bytes of the front frame already written: if 60 of 100 went out, the next write starts at
    // byte 60.
    size_t sentOfFirst = 0;
    std::string received;
    std::deque<std::function<void()>> reports;

    float silence = 0;
    int missCount = 0;

    // Only queues the report, as the caller is still at work on the socket. The socket stays, so a
    // later Close still reports OnClosed.
    void Fail(NetworkErrorCode code, std::string message) {
        active = false;
        reports.push_back([this, code, message] { helper.OnError(code, message); });
    }

    // Keeps the send queue for Reconnect. A half-sent frame starts again from its first byte,
    // because the new peer has seen none of it.
    void DropSocket() {
        socket.reset();
        ++connection;
        active = false;
        sentOfFirst = 0;
        received.clear();
    }

    void Close() {
        if (!socket)
            return;
        DropSocket();
        sendQueue.clear();
        reports.push_back([this] { helper.OnClosed(); });
    }

    void Open(const std::string& addressText, int port) {
        DropSocket();
        asio::error_code error;
        const tcp::endpoint peer(asio::ip::make_address(addressText, error), static_cast<uint16_t>(port));
        // The cast keeps only the low 16 bits, so a port out of range differs from what was
        // passed: 70000 becomes 4464.
        if (error || peer.port() != port)
            return Fail(NetworkErrorCode::AddressFamilyError, "Not an address and a port.");

        // Each step runs only if those before it succeeded, so the first error is the one
        // reported.
        socket.emplace(io).open(peer.protocol(), error);
        if (!error)
            socket->set_option(tcp::socket::receive_buffer_size(SocketBufferSize), error);
        if (!error)
            socket->set_option(tcp::socket::send_buffer_size(SocketBufferSize), error);
        if (!error)
            socket->set_option(tcp::no_delay(true), error); // Packets are small, and someone waits for each.
        if (!error)
            socket->non_blocking(true, error);
        if (error)
            return Fail(NetworkErrorCode::SocketError, error.message());

        // The handler runs inside Update's poll. Dropping a socket in mid-connect still completes
        // its handler, with an error that must not be blamed on the newer attempt.
        socket->async_connect(peer, [this, attempt = connection](const asio::error_code& outcome) {
            if (attempt != connection)
                return;
            if (outcome)
                return Fail(NetworkErrorCode::ConnectError, outcome.message());
            active = true;
            HeardFromPeer();
            reports.push_back([this] { helper.OnConnected(); });
        });
    }

    void HeardFromPeer() {
        silence = 0;
        missCount = 0;
    }

    void Write() {
        while (active && !sendQueue.empty()) {
            asio::error_code error;
            // When the socket is full nothing is added, and the rest waits for the next Update.
            sentOfFirst += socket->write_some(asio::buffer(sendQueue.front()) + sentOfFirst, error);
            if (error == asio::error::would_block)
                return;
            if (error)
                return Fail(NetworkErrorCode::SendError, error.message());
            if (sentOfFirst == sendQueue.front().size()) {
                sendQueue.pop_front();
                sentOfFirst = 0;
            }
        }
    }

    void Read() {
        const int reading = connection;
        // At most 16 times 65536 bytes, or 1 MiB, per Update. If all the reads succeed, the last
        // one's bytes are delivered in the next Update.
        for (int reads = 0; reads < MaxReadsPerUpdate; ++reads) {
            // First, so that the packets that came before the end of the stream are not lost with it.
            DeliverPackets();
            if (!active || connection != reading)
                return;

            std::array<char, SocketBufferSize> chunk;
            asio::error_code error;
            received.append(chunk.data(), socket->read_some(asio::buffer(chunk), error));
            if (error == asio::error::would_block)
                return;
            if (error == asio::error::eof)
                return Close();
            if (error)
                return Fail(NetworkErrorCode::ReceiveError, error.message());
        }
    }

    void DeliverPackets() {
        const size_t headerLength = helper.PacketHeaderLength();
        while (active && received.size() >= headerLength) {
            const auto bodyLength = helper.PacketBodyLength(std::string_view(received).substr(0, headerLength));
            if (!bodyLength)
                return Fail(NetworkErrorCode::DeserializePacketHeaderError, "Target length is invalid.");
            if (received.size() < headerLength + *bodyLength)
                return;

            // Taken out before the helper runs: it may throw, or close the channel.
            const std::string header = received.substr(0, headerLength);
            const std::string body = received.substr(headerLength, *bodyLength);
            received.erase(0, headerLength + *bodyLength);
            HeardFromPeer();
            if (!helper.ReceivePacket(header, body))
                return Fail(NetworkErrorCode::DeserializePacketError, "The packet cannot be decoded.");
        }
    }

    void KeepAlive(float seconds) {
        if (!active || (silence += seconds) < HeartBeatInterval)
            return;
        silence = 0;
        // With no packet arriving, the heartbeat at 30 seconds reports nothing, the one at 60
        // reports 1 missed and the one at 90 reports 2.
        const int missed = missCount++;
        helper.SendHeartBeat();
        if (missed > 0)
            reports.push_back([this, missed] { helper.OnMissHeartBeat(missed); });
    }

    void Report() {
        while (!reports.empty()) {
            // Taken off the queue before it runs, since a report may close or reconnect and so add
            // more, which this loop also runs.
            const auto report = std::move(reports.front());
            reports.pop_front();
            report();
        }
    }
};

TcpNetworkChannel::TcpNetworkChannel(INetworkChannelHelper& helper) : _state(std::make_unique<State>(helper)) {}

TcpNetworkChannel::~TcpNetworkChannel() = default;

bool TcpNetworkChannel::IsAddress(const std::string& text) {
    asio::error_code error;
    asio::ip::make_address(text, error);
    return !error;
}

void TcpNetworkChannel::Connect(const std::string& address, int port) {
    // Open keeps the queue, so frames meant for the earlier connection are dropped here.
    _state->sendQueue.clear();
    _state->Open(address, port);
}

void TcpNetworkChannel::Reconnect(const std::string& address, int port) {
    _state->Open(address, port);
}

void TcpNetworkChannel::Close() {
    _state->Close();
}

bool TcpNetworkChannel::Connected() const {
    return _state->active;
}

void TcpNetworkChannel::Send(std::string frame) {
    // Frames queued before the connection is up wait until Write finds it active.
    _state->sendQueue.push_back(std::move(frame));
}

void TcpNetworkChannel::ResetMissCount() {
    _state->HeardFromPeer();
}

void TcpNetworkChannel::Update(float realSeconds) {
    // A context that has run out of work stays stopped, and poll would then do nothing.
    _state->io.restart();
    _state->io.poll();
    _state->Report(); // "Connected" comes before the first packet.
    _state->Read();
    _state->KeepAlive(realSeconds);
    // After reading and the heartbeat, so that the frames they queue leave in the same Update.
    _state->Write();
    _state->Report();
}

} // namespace Platform
