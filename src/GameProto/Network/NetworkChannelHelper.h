#pragma once

#include "GameProto/Network/Packet.h"
#include "Platform/Net/NetworkChannel.h"

#include <algorithm>
#include <array>
#include <bit>
#include <span>
#include <stdexcept>

namespace GameProto {

/// Numbers as bytes, most significant first.
namespace MathUtils {

inline constexpr bool IsLittleEndian = std::endian::native == std::endian::little;

template <class Number>
requires std::is_arithmetic_v<Number> std::string ToBytes(Number value) {
    const auto bytes = std::bit_cast<std::array<char, sizeof value>>(value);
    return IsLittleEndian ? std::string(bytes.rbegin(), bytes.rend()) : std::string(bytes.begin(), bytes.end());
}

inline std::string ToBytes(std::string_view text) {
    return {text.rbegin(), text.rend()};
}

/// Reads the number that begins at `offset`; throws when the bytes end before it does.
template <class Number>
Number FromBytes(std::string_view bytes, size_t offset = 0) {
    std::array<char, sizeof(Number)> native;
    for (size_t index = 0; index < native.size(); ++index)
        native[IsLittleEndian ? native.size() - 1 - index : index] = bytes.at(offset + index);
    return std::bit_cast<Number>(native);
}

/// Reads a number from its bytes, most significant first, by reversing them in place: the caller's bytes are left in
/// the opposite order. Throws when there are too few.
template <class Number>
Number ReversedBytesTo(std::span<char> bytes) {
    if (bytes.size() < sizeof(Number))
        throw std::out_of_range("Too few bytes for the number");
    std::ranges::reverse(bytes);
    std::array<char, sizeof(Number)> native;
    for (size_t index = 0; index < native.size(); ++index)
        native[IsLittleEndian ? index : native.size() - 1 - index] = bytes[index];
    return std::bit_cast<Number>(native);
}

inline int16_t BytesToInt16(std::span<char> bytes) {
    return ReversedBytesTo<int16_t>(bytes);
}
inline int32_t BytesToInt32(std::span<char> bytes) {
    return ReversedBytesTo<int32_t>(bytes);
}
inline int64_t BytesToInt64(std::span<char> bytes) {
    return ReversedBytesTo<int64_t>(bytes);
}
inline double BytesToDouble(std::span<char> bytes) {
    return ReversedBytesTo<double>(bytes);
}

} // namespace MathUtils

/// The start of every frame: three big-endian 32-bit numbers, namely the length of all that follows the first of them,
/// the route and the sequence number. The encoded message comes after it.
struct PacketHeader {
    static constexpr int LengthBytes = 4;
    static constexpr int RouteBytes = 4;
    static constexpr int SequenceBytes = 4;
    static constexpr int Size = LengthBytes + RouteBytes + SequenceBytes;
    /// Far above any message of the game; it keeps a peer from making us buffer gigabytes.
    static constexpr int MaxPacketLength = 16 << 20;

    int id = 0;
    int sequence = 0;
    int64_t packetLength = 0; ///< Of the message alone.

    static PacketHeader Read(std::string_view bytes);
    std::string Bytes() const;
};

/// The connection to the game server: frames requests, turns frames into packets, and turns the channel's events into
/// the notifications of routes 1 to 3.
class NetworkChannelHelper final : private INetworkChannelHelper {
public:
    TcpNetworkChannel& Channel() { return _channel; }

    std::string Serialize(const PacketCommon& packet);

private:
    size_t PacketHeaderLength() const override { return PacketHeader::Size; }
    std::optional<size_t> PacketBodyLength(std::string_view header) const override;
    bool ReceivePacket(std::string_view header, std::string_view body) override;
    void SendHeartBeat() override;
    void OnConnected() override;
    void OnClosed() override;
    void OnMissHeartBeat(int count) override;
    void OnError(NetworkErrorCode code, const std::string& message) override;

    TcpNetworkChannel _channel{*this};
    /// A request longer than this is worth a line in the log; it is sent all the same.
    size_t _usualLength = 8192;
};

} // namespace GameProto
