/*
 * Turns requests into the bytes of a frame and frames back into packets. PacketBodyLength reads
 * from a header how long its body is, and ReceivePacket takes that header with the body, makes the
 * route's empty message, decodes into it and passes the packet to HandlePacket. Connection events
 * skip that road: Notify wraps them in a ConnectMessage for the manager to deliver.
 */
#include "GameProto/Network/NetworkChannelHelper.h"

#include "GameProto/Network/NetworkManager.h"
#include "Platform/Core/Log.h"

namespace GameProto {
namespace {

constexpr int MaxMissedHeartBeats = 5;

void Notify(RouteType route, std::string_view code, std::string text) {
    ConnectMessage message;
    message.set_code(std::string(code));
    message.set_msg(std::move(text));
    NetworkManager::Instance().FireEventNetState(route, message);
}

} // namespace

PacketHeader PacketHeader::Read(std::string_view bytes) {
    // A message of 10 bytes has 18 as its first number, and 18 - 4 - 4 gives 10 back. The
    // subtraction is done in 64 bits, so that a very low number cannot overflow.
    return {.id = MathUtils::FromBytes<int32_t>(bytes, LengthBytes),
            .sequence = MathUtils::FromBytes<int32_t>(bytes, LengthBytes + RouteBytes),
            .packetLength = int64_t{MathUtils::FromBytes<int32_t>(bytes)} - RouteBytes - SequenceBytes};
}

std::string PacketHeader::Bytes() const {
    return MathUtils::ToBytes(static_cast<int32_t>(packetLength + RouteBytes + SequenceBytes)) +
           MathUtils::ToBytes(id) + MathUtils::ToBytes(sequence);
}

std::string NetworkChannelHelper::Serialize(const PacketCommon& packet) {
    const std::string payload = packet.message->SerializeAsString();
    std::string frame = PacketHeader{packet.routeId, packet.sequence, std::ssize(payload)}.Bytes() + payload;
    // Each logged request raises the limit to its own frame size, so a later one is logged only
    // when it is longer still.
    if (const size_t length = frame.size() - PacketHeader::LengthBytes; length > _usualLength) {
        Log::Error("amber lagoon msg too large(IAP):{}", length);
        _usualLength = frame.size();
    }
    return frame;
}

std::optional<size_t> NetworkChannelHelper::PacketBodyLength(std::string_view header) const {
    const int64_t length = PacketHeader::Read(header).packetLength;
    // A first number below 8 cannot even cover the route and the sequence, and comes out negative
    // here.
    if (length < 0 || length > PacketHeader::MaxPacketLength)
        return std::nullopt;
    return length;
}

bool NetworkChannelHelper::ReceivePacket(std::string_view headerBytes, std::string_view body) {
    const PacketHeader header = PacketHeader::Read(headerBytes);
    // An id below 1 is skipped like an unbound route: both return true, and only a body that fails
    // to decode returns false.
    if (header.id < 1)
        return true;

    auto packet = NetworkManager::Instance().CreateSvrMessage(header.id);
    if (!packet) {
        Log::Error("NetworkChannelHelper.DeserializePacket error! package is null! <RouteType: {}  header.Id={}> , "
                   "please go NetWorkManager.BindTypes BindProtoType!!!",
                   TextName(static_cast<RouteType>(header.id)), header.id);
        return true;
    }
    if (!Decode(*packet->message, body))
        return false;
    packet->sequence = header.sequence;
    HandlePacket(*packet);
    return true;
}

void NetworkChannelHelper::SendHeartBeat() {
    NetworkManager::Instance().SendHeatBeat();
}

void NetworkChannelHelper::OnConnected() {
    Notify(RouteType::ConnectOk, "0", "OnNetworkConnected:tcp");
}

void NetworkChannelHelper::OnClosed() {
    Notify(RouteType::ConnectClosed, "-1", "OnNetworkClosed:tcp");
}

void NetworkChannelHelper::OnMissHeartBeat(int count) {
    if (count >= MaxMissedHeartBeats)
        _channel.Close();
}

void NetworkChannelHelper::OnError(NetworkErrorCode code, const std::string& message) {
    // The channel is closed before the listeners hear of the error, so whatever they start comes
    // after the close.
    _channel.Close();
    Notify(RouteType::ConnectError, NameOf(code), "OnNetworkError:" + message);
}

} // namespace GameProto
