#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

enum class NetworkErrorCode {
    AddressFamilyError,
    SocketError,
    ConnectError,
    SendError,
    ReceiveError,
    DeserializePacketHeaderError,
    DeserializePacketError,
};

std::string_view NameOf(NetworkErrorCode code);

/// What a channel needs to know about the protocol, and where it reports. A channel calls its helper only from
/// `Update`, so the helper may send, close and reconnect from any of these calls.
class INetworkChannelHelper {
public:
    virtual ~INetworkChannelHelper() = default;

    virtual size_t PacketHeaderLength() const = 0;
    /// The length of the body that follows `header`. Nothing for a header that cannot be right, which ends the stream.
    virtual std::optional<size_t> PacketBodyLength(std::string_view header) const = 0;
    /// Takes in a whole packet. False for one that cannot be decoded, which ends the stream.
    virtual bool ReceivePacket(std::string_view header, std::string_view body) = 0;
    virtual void SendHeartBeat() = 0;

    virtual void OnConnected() = 0;
    virtual void OnClosed() = 0;
    /// `count` heartbeats in a row have gone unanswered.
    virtual void OnMissHeartBeat(int count) = 0;
    /// The channel has stopped, and keeps its socket until it is closed.
    virtual void OnError(NetworkErrorCode code, const std::string& message) = 0;
};

/// A stream of packets over TCP. Nothing blocks and no thread is involved: all work happens in `Update`.
class TcpNetworkChannel {
public:
    static constexpr float HeartBeatInterval = 30; ///< Seconds of silence before each heartbeat.
    static constexpr int SocketBufferSize = 65536;

    /// The helper must outlive the channel.
    explicit TcpNetworkChannel(INetworkChannelHelper& helper);
    ~TcpNetworkChannel();

    /// Whether the text is a numeric IPv4 or IPv6 address. Channels look up no names.
    static bool IsAddress(const std::string& text);

    /// Closes any earlier connection and begins a new one; the outcome reaches the helper.
    void Connect(const std::string& address, int port);
    /// As `Connect`, but packets that are still queued go out on the new connection.
    void Reconnect(const std::string& address, int port);
    /// Drops the socket and the queued packets, and reports "closed". Does nothing without a socket.
    void Close();
    bool Connected() const;

    /// Queues a packet that is already framed.
    void Send(std::string frame);
    void ResetMissCount();

    void Update(float realSeconds);

private:
    struct State;
    std::unique_ptr<State> _state;
};

} // namespace Platform
