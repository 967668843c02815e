/*
 * Runs the network manager's TCP channel against a peer on the local machine and checks framing,
 * decoding, repeated sequence numbers, broken streams, heartbeats and requests made before a
 * connection. Listeners set up by the fixture gather connection codes in one list and received
 * times in another. A test usually calls Connect, lets the peer send bytes or drop the link, and
 * steps the engine until the expected entries appear. Connect empties the list of codes but not
 * the list of times, which some tests rely on across two connections.
 */
#include "GameProto/Network/GameData.h"
#include "GameProto/Network/NetworkChannelHelper.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Core/Time.h"
#include "Support/GameProto/NetworkTest.h"

#include <gmock/gmock.h>

using namespace GameProto;
using namespace std::string_literals;
using testing::ElementsAre;
using Frame = Testing::TcpPeer::Frame;

namespace {

class TcpChannelTest : public Testing::NetworkTest {
protected:
    // One listener body serves the three connection routes, so their codes land in events in order
    // of arrival and a test can check that an error comes before a close.
    TcpChannelTest() {
        Deploy("", &peer);
        for (const RouteType route : {RouteType::ConnectOk, RouteType::ConnectError, RouteType::ConnectClosed}) {
            NetworkManager::AddEvent(route, Owner::Run(),
                                     [this](const ConnectMessage& message) { events.push_back(message.code()); });
        }
        NetworkManager::AddEvent(CMD_SyncTime, Owner::Run(),
                                 [this](const S2C_SyncTime& reply) { times.push_back(reply.ts()); });
    }

    void Connect() {
        events.clear();
        NetworkManager::Instance().Start("127.0.0.1", peer.Port());
        // Waits for both ends, since the code on this side and the peer's view of the connection
        // need not appear in the same step.
        ASSERT_TRUE(WaitFor([&] { return !events.empty() && peer.Connected(); }));
        ASSERT_THAT(events, ElementsAre("0"));
        events.clear();
    }

    // The time goes in as a single byte. Protobuf's varints use the top bit to say that more bytes
    // follow, so this works for times from 0 to 127.
    static std::string TimeFrame(char time, int sequence = 0) {
        return Frame{CMD_SyncTime, sequence, "\x18"s + time}.Bytes();
    }

    Testing::TcpPeer peer;
    std::vector<std::string> events;
    std::vector<int> times;
};

TEST_F(TcpChannelTest, RequestsAreFramedMostSignificantByteFirst) {
    NetworkChannelHelper helper;
    const auto frame = [&](RouteType route, int sequence, const NetMessage& message) {
        // The packet owns a new message of the same type, filled by CopyFrom on the next line, so
        // the caller's message is left alone.
        PacketCommon packet{route, sequence, std::shared_ptr<NetMessage>(message.New())};
        packet.message->CopyFrom(message);
        return helper.Serialize(packet);
    };
    C2S_ScrewLevelStart start;
    // 128 is the smallest value that needs two varint bytes. With its tag the payload is 3 bytes,
    // and the length field becomes 8 + 3 = 11, or 0x0B.
    start.set_levelid(128);
    // The length field counts route and sequence, 4 bytes each, but not itself. A message without
    // content therefore has length 8.
    EXPECT_EQ(frame(CMD_HeartBeat, 1, C2S_HeartBeat()), "\0\0\0\x08\0\0\x03\xF1\0\0\0\x01"s);
    EXPECT_EQ(frame(CMD_ScrewLevelStart, 5, start), "\0\0\0\x0B\0\0\x48\x47\0\0\0\x05\x08\x80\x01"s);

    Testing::LogCapture log;
    C2S_CosPullToken large;
    large.set_thirdaccountid(std::string(8182, 'x')); // 8185 bytes encoded.
    frame(CMD_CosPullToken, 2, large);
    frame(CMD_CosPullToken, 3, large);
    // 8193 is the 8185 encoded bytes plus 8 for route and sequence. The second large frame adds no
    // line.
    EXPECT_THAT(log.lines, ElementsAre(testing::HasSubstr("amber lagoon msg too large(IAP):8193")));

    std::string bytes = "\0\0\x01\0"s;
    EXPECT_EQ(MathUtils::BytesToInt32(bytes), 256);
    // BytesToInt32 leaves the bytes it was given reversed, so a caller cannot read the same buffer
    // again and get the same number.
    EXPECT_EQ(bytes, "\0\x01\0\0"s);
}

TEST_F(TcpChannelTest, FramesSplitAtAnyByteDecodeAlikeAndStrayOnesAreSkipped) {
    Connect();
    const std::string stream = TimeFrame(1) + Frame{CMD_ShouldReconnect, 0, "\x08\x01"}.Bytes() +
                               Frame{0, 0, "junk"}.Bytes() + Frame{CMD_SyncTime}.Bytes() + TimeFrame(2);
    Testing::LogCapture log;
    // Both ends are included, so the stream also goes out whole after or before an empty piece.
    // The step between the two sends lets the channel meet the first part alone.
    for (size_t cut = 0; cut <= stream.size(); ++cut) {
        times.clear();
        peer.Send(stream.substr(0, cut));
        Step();
        peer.Send(stream.substr(cut));
        ASSERT_TRUE(WaitFor([&] { return times.size() >= 3; })) << cut;
        // The 0 comes from the time frame without a payload, whose ts reads as its default. The
        // frames from TimeFrame carry sequence 0 in every round and still arrive, so 0 is not
        // treated as a repeat.
        ASSERT_THAT(times, ElementsAre(1, 0, 2)) << cut;
    }
    EXPECT_TRUE(log.Contains("<RouteType: CmdShouldReconnect  header.Id=1007>"));
    EXPECT_THAT(events, ElementsAre());
}

TEST_F(TcpChannelTest, ARepeatedSequenceNumberReachesTheCacheButNoListener) {
    Connect();
    int calls = 0;
    NetworkManager::AddEvent(CMD_UserInfo, Owner::Run(), [&](const S2C_UserInfo&) { ++calls; });
    // Sequence 7 is used up by the first frame, so the user info and the second time are kept from
    // listeners, even though the user info has another route. The last frame has number 8 and,
    // once heard, shows that those before it were handled.
    peer.Send(TimeFrame(1, 7) + Frame{CMD_UserInfo, 7}.Bytes() + TimeFrame(2, 7) + TimeFrame(3, 8));
    ASSERT_TRUE(WaitFor([&] { return times.size() >= 2; }));
    EXPECT_THAT(times, ElementsAre(1, 3));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(GameData::Instance().GetUserInfo());
}

TEST_F(TcpChannelTest, ABrokenStreamEndsInAnErrorAndThenAClose) {
    // Eight bytes after the length complete a header. Of the lengths below, 7 is one less than
    // route and sequence take, the second is negative as a signed 32-bit number, and the third is
    // the largest such number.
    const std::string rest(8, '\1');
    const std::pair<std::string, std::string> cases[] = {
        {"\0\0\0\7"s + rest, "DeserializePacketHeaderError"},
        {"\x80\0\0\0"s + rest, "DeserializePacketHeaderError"},
        {"\x7F\xFF\xFF\xFF"s + rest, "DeserializePacketHeaderError"},
        {Frame{CMD_SyncTime, 0, "\x18"}.Bytes(), "DeserializePacketError"},
    };
    for (const auto& [bytes, code] : cases) {
        // Connecting again in each round also shows that a broken stream does not stop the manager
        // from starting anew.
        Connect();
        peer.Send(bytes);
        ASSERT_TRUE(WaitFor([&] { return !peer.Connected(); }));
        EXPECT_THAT(events, ElementsAre(code, "-1"));
    }
}

TEST_F(TcpChannelTest, WhatCameBeforeADropIsStillDelivered) {
    Connect();
    // Sends one whole frame and the first 5 bytes of another, so the link drops with a partial
    // frame still buffered.
    peer.Send(TimeFrame(1) + TimeFrame(2).substr(0, 5));
    peer.Drop();
    ASSERT_TRUE(WaitFor([&] { return !events.empty(); }));
    EXPECT_THAT(events, ElementsAre("-1"));

    Connect(); // The half frame must not spoil the new stream.
    peer.Send(TimeFrame(3));
    ASSERT_TRUE(WaitFor([&] { return times.size() >= 2; }));
    // The 1 was received before the drop and is still listed, because Connect does not clear
    // times.
    EXPECT_THAT(times, ElementsAre(1, 3));
}

TEST_F(TcpChannelTest, ARefusedConnectionAndABadAddress) {
    // The temporary peer is gone at the end of this statement, and its port is used as one where
    // nobody listens.
    const int closedPort = Testing::TcpPeer().Port();
    NetworkManager::Instance().Start("127.0.0.1", closedPort);
    ASSERT_TRUE(WaitFor([&] { return events.size() >= 2; }));
    EXPECT_THAT(events, ElementsAre("ConnectError", "-1"));
    // An address that cannot be parsed is reported by an exception from Start, unlike the refused
    // connection, which arrives as events.
    EXPECT_THROW(NetworkManager::Instance().Start("no address", closedPort), Error);
}

TEST_F(TcpChannelTest, SilenceClosesTheChannelAfterFiveUnansweredHeartBeats) {
    // Three waits of 30 seconds pass before each pause. After 149 seconds away the count begins
    // again, and six more waits, 180 seconds, end the connection. After 150 seconds the earlier
    // waits still count, so three more, 90 seconds, are enough.
    for (const auto& [pause, secondsLeft] : {std::pair{149, 180}, {150, 90}}) {
        Connect();
        const auto wait = [&] {
            engine->Step(30);
            peer.Pump();
        };
        for (int beat = 0; beat < 3; ++beat)
            wait();
        NetworkManager::Instance().OnApplicationPause(true);
        WallClock::Shift(pause);
        NetworkManager::Instance().OnApplicationPause(false);

        int seconds = 0;
        // The limit of 600 seconds ends the loop if the channel stays open; the check of seconds
        // then fails.
        for (; events.empty() && seconds < 600; seconds += 30)
            wait();
        EXPECT_EQ(seconds, secondsLeft);
        EXPECT_THAT(events, ElementsAre("-1"));
        // The peer must have noticed the close before the next round, or Connect could take the
        // old connection for the new one.
        ASSERT_TRUE(WaitFor([&] { return !peer.Connected(); }));
    }
    // One heartbeat goes out per wait: 3 + 6 in the first round and 3 + 3 in the second.
    EXPECT_EQ(peer.Count(CMD_HeartBeat), 9 + 6);
}

TEST_F(TcpChannelTest, RequestsWaitForTheConnectionOneARoute) {
    NetworkManager& network = NetworkManager::Instance();
    network.Start("127.0.0.1", 0);
    C2S_CosPullToken request;
    NetworkManager::SendMessage(CMD_CosPullToken, request);
    NetworkManager::SendMessage(CMD_LOG_BATCH, C2S_LogBatch());
    NetworkManager::SendMessage(CMD_CosPutToken, C2S_CosPutToken());
    request.set_thirdaccountid(std::string(300'000, 'x')); // More than the socket takes at once.
    // This second request on the route takes the place of the first, and number 4 arrives ahead of
    // number 3.
    NetworkManager::SendMessage(CMD_CosPullToken, request);

    Connect();
    network.SetState(NetworkState::ConnectOk);
    network.ReSendNotSendMsg();
    ASSERT_TRUE(WaitFor([&] { return peer.Count(CMD_CosPutToken) > 0; }));
    // Four requests were made but two arrive: the earlier pull was replaced and the log batch was
    // not kept for later.
    ASSERT_EQ(peer.Received().size(), 2u);
    EXPECT_EQ(peer.Received()[0].sequence, 4);
    // Comparing inside EXPECT_TRUE keeps a failure from printing both payloads of over 300,000
    // bytes.
    EXPECT_TRUE(peer.Received()[0].payload == request.SerializeAsString());
    EXPECT_EQ(peer.Received()[1].sequence, 3);
}

} // namespace
