/*
 * Exercises the HTTP layer, from the helpers for paths, time zones and JSON up to callbacks and
 * promises that talk to a local peer. `HttpTest` deploys the peer's address as the server. A test
 * scripts an answer with `On`, sends a request through `HttpRestful`, `HttpRestfulManager` or
 * `HttpManager`, and reads what arrived with `Received`. Results come in later frames, so the
 * helpers `LogIn` and `Outcome` wait for the end and turn it into a short text that can be
 * compared.
 */
#include "GameBase/GameEvent.h"
#include "GameBase/Utils.h"
#include "GameMain/Constant.h"
#include "GameProto/Network/Http/AccountBodies.h"
#include "GameProto/Network/Http/HttpPromises.h"
#include "GameProto/Network/Http/HttpRestful.h"
#include "Platform/Core/Time.h"
#include "Platform/Storage/KeyValueStore.h"
#include "Support/GameProto/NetworkTest.h"

#include <gmock/gmock.h>

using namespace GameProto;
using testing::ElementsAre;
using Testing::HttpPeer;
using testing::StartsWith;

namespace {

TEST(HttpPaths, GetTheirVersionGroup) {
    // A missing slash is added, and `/v1` is put in front unless the path already names a version.
    // `/v2/x` stays as it is, but `/v12/x` and `/V1/x` get the prefix, so neither two digits nor a
    // capital letter is taken for a version.
    const std::pair<const char*, const char*> cases[] = {{"/login", "/v1/login"},
                                                         {"mail_delete", "/v1/mail_delete"},
                                                         {"/v2/x", "/v2/x"},
                                                         {"v1/x", "/v1/x"},
                                                         {"/v12/x", "/v1/v12/x"},
                                                         {"/V1/x", "/v1/V1/x"},
                                                         {"", "/v1/"}};
    for (const auto& [path, normalised] : cases)
        EXPECT_EQ(HttpManager::GetPath(path), normalised);
}

TEST(HttpBodies, TimeZones) {
    EXPECT_EQ(TimeZoneText(0), "GMT+00:00");
    // -12600 seconds are three and a half hours, and the sign belongs to the whole offset.
    // Rounding down before the sign is split off would give -4 hours and 30 minutes.
    EXPECT_EQ(TimeZoneText(-12600), "GMT-03:30");
}

TEST(ReplyMapping, IgnoresCaseAndKeepsOrderAndLargeNumbers) {
    // 9007199254740993 is 2^53 + 1, the first whole number that a double cannot hold, so it would
    // come out as ...992 if the parser went through floating point. The other id is the largest
    // signed 64-bit value. `unknown` and `total_page` match no field and leave no trace, and the
    // nulls for `args` and `Reward` count as absent.
    const auto list = ProtobufConverter::JsonToProtobuf<S2C_HTTP_EmailList>(R"({
        "ERRCODE": "ParamError", "CurrPage": "2", "unknown": [1], "total_page": 9,
        "emails": [{"id": 9007199254740993, "state": 1, "args": null, "reward": {"goods": {"9": 1, "3": 2}}},
                   {"ID": "9223372036854775807", "Reward": null}]})");
    // 64-bit ids are written in quotes and the enum as its number. The goods stay in the order
    // received, 9 before 3, and are not sorted by key.
    EXPECT_EQ(ProtobufConverter::ProtobufToJsonEnumInt(list),
              R"({ "ErrCode": 1, "currPage": 2, "Emails": [ { "State": 1, "Id": "9007199254740993", )"
              R"("Reward": { "Goods": { "9": 1, "3": 2 } } }, { "Id": "9223372036854775807" } ] })");

    // 2147483648 is one more than a 32-bit field can hold. A null is refused for the text
    // `ErrMsg`, although it was accepted for `args` and `Reward` above.
    for (const char* json : {"{", "[]", R"({"ErrMsg": null})", R"({"currPage": 2147483648})", R"({"currPage": 1.5})",
                             R"({"Emails": {}})", R"({"Emails": [{"Reward": {"Goods": {"x": 1}}}]})"})
        EXPECT_THROW(ProtobufConverter::JsonToProtobuf<S2C_HTTP_EmailList>(json), std::runtime_error) << json;
}

class HttpTest : public Testing::NetworkTest {
protected:
    // `peer` is a member, so it is already constructed when this body runs and its address can be
    // read.
    HttpTest() { Deploy(peer.Address()); }

    /// Posts a login and describes how it ended.
    std::string LogIn() {
        C2S_HTTP_Login request;
        request.set_uuid("me");
        std::string outcome;
        // The outcome is the reply as JSON, "no message" for a success without data, or the code
        // and text of a failure. The callbacks write to a local by reference, so the function has
        // to wait for one of them before it returns.
        HttpRestful::PostProtobuf<S2C_HTTP_Login>(
            "login", request, [&](const auto* reply) { outcome = reply ? ToJson(*reply) : "no message"; },
            [&](int code, const std::string& message) { outcome = fmt::format("{} {}", code, message); });
        // Still empty here, because no callback may run inside the call itself, even when the
        // request is bound to fail.
        EXPECT_EQ(outcome, "");
        EXPECT_TRUE(WaitFor([&] { return !outcome.empty(); }));
        return outcome;
    }

    /// Waits for a promise and describes how it ended.
    std::string Outcome(const HttpManager::ReplyPromise<ArchievePushResponse>& promise) {
        EXPECT_TRUE(WaitFor([&] { return promise.IsSettled(); }));
        std::string outcome;
        // The handlers are attached after the promise has settled, and nothing waits after them.
        // The function therefore relies on `Then` and `Catch` running at once on a settled
        // promise.
        promise.Then(Owner::Run(), [&](const auto& reply) { outcome = reply ? reply->data->msg : "no envelope"; })
            .Catch(Owner::Run(), [&](const std::exception& error) {
                // The cast to a reference throws `std::bad_cast` if a promise is rejected with
                // anything but a `RequestException`.
                outcome = fmt::format("rejected {}", dynamic_cast<const RequestException&>(error).statusCode);
            });
        return outcome;
    }

    HttpPeer peer;
};

TEST_F(HttpTest, RequestsAreSigned) {
    peer.On("/v1/login", {.data = R"({"userId": 7})"});
    EXPECT_EQ(LogIn(), R"({ "UserId": "7" })");
    // Until `SetGuid` has been called the header is left out altogether, not sent empty.
    EXPECT_FALSE(peer.Received("/v1/login")[0].headers.contains("guid"));

    HttpManager::SetGuid("the-guid");
    Utils::SetServerSecondsOffset(1000);
    // The `time` header is compared to the millisecond, so this must be read directly before the
    // login, while the clock still shows what the request will be stamped with.
    const int64_t time = Utils::GetServerMilliseconds();
    LogIn();
    auto request = peer.Received("/v1/login")[1];
    EXPECT_EQ(request.method, "POST");
    // The body is the bare protobuf message: 0x0A is field 1 with a length, 0x02 is that length,
    // and then come the two letters.
    EXPECT_EQ(request.body, "\x0A\x02me");
    EXPECT_EQ(request.headers["guid"], "the-guid");
    EXPECT_EQ(request.headers["os"], "1");
    EXPECT_EQ(request.headers["content-type"], "application/octet-stream");
    EXPECT_EQ(request.headers["time"], std::to_string(time));
    EXPECT_NE(request.headers["app-version"], "");
    EXPECT_NE(request.headers["pkg"], "");
}

TEST_F(HttpTest, EveryKindOfReplyEndsInItsCode) {
    // `outcome` is the start of what `LogIn` returns, and `observed` is the trace left by the
    // hooks and the event, in order. Status 470 with readable data is a success. An error code
    // from the server still ends with `end+` and raises the event with that code, here 7. An empty
    // body gives -100 and an unreadable one -101, both without an event. Status 460 is tried
    // twice, which shows as two starts but a single end.
    const struct {
        HttpPeer::Answer answer;
        const char* outcome;
        const char* observed;
    } cases[] = {
        {{.data = "{}", .status = 470}, "{ }", "start end+ event0:login "},
        {{}, "no message", "start end+ event0:login "},
        {{.errorCode = 7, .msg = "no"}, "7 no", "start end+ event7:login "},
        {{.rawBody = ""}, "-100 ", "start end+ "},
        {{.rawBody = "<html>"}, "-101 <html>", "start end- "},
        {{.rawBody = R"({"data": "not Base64!"})"}, "-101 ", "start end- "},
        {{.data = R"({"userId": "x"})"}, "-101 ", "start end- "},
        {{.status = 460}, "-105 ", "start start end- ProtocolError "},
    };
    // The three hooks and the event listener all append to this one string, so it records their
    // order relative to each other. It is cleared before each case.
    std::string observed;
    HttpRestful::Init([&](auto, int, auto, const std::string& result) { observed += result + " "; },
                      [&](auto, auto) { observed += "start "; },
                      [&](auto, auto, bool ok, auto, float) { observed += ok ? "end+ " : "end- "; });
    GameEvent::AddEventListener(Events::OnHttpResponse, Owner::Run(), [&](const HttpArgs& args) {
        observed += fmt::format("event{}:{} ", args.errorCode, args.path);
    });
    for (const auto& test : cases) {
        observed.clear();
        peer.On("/v1/login", test.answer);
        EXPECT_THAT(LogIn(), StartsWith(test.outcome));
        EXPECT_EQ(observed, test.observed) << test.outcome;
    }

    // The case with status 460 comes last in the table, so the last two requests received are its
    // first attempt and the repeat. A new case has to go before it.
    const auto attempts = peer.Received("/v1/login");
    const auto timeOf = [](HttpPeer::Request request) { return std::stoll(request.headers["time"]); };
    // The header counts milliseconds, so the repeat comes at least two seconds later. It is also
    // signed afresh, with its own time and request id, and is not a copy of the first attempt.
    EXPECT_GE(timeOf(attempts.back()) - timeOf(attempts.rbegin()[1]), 2000);
    EXPECT_NE(attempts.back().plainRequestId, attempts.rbegin()[1].plainRequestId);
}

TEST_F(HttpTest, WhatAReplyLeavesInTheLogAndTheReportsIsAShortEscapedExcerpt) {
    // Each reply adds two entries, first the result given to the end hook and then the outcome of
    // `LogIn`. Entries 0 and 1 therefore belong to the binary reply, 2 and 3 to the long one.
    std::vector<std::string> shown;
    HttpRestful::Init({}, {}, [&](auto, auto, bool, const std::string& result, float) { shown.push_back(result); });
    const Testing::LogCapture log;
    // A forged log line among bytes that are not text, and a reply of many megabytes.
    static constexpr char bytes[] = "\0\x01\xff\n[2026-12-28 10:00:00.000] [info] forged\r\n";
    // The length is given because the bytes begin with a zero, at which a plain C string would
    // end. The -1 leaves out the terminator.
    const std::string binary(bytes, sizeof bytes - 1);
    // The long body is one `<` and 8 << 20 = 8388608 letters, which makes the 8388609 bytes named
    // at the end of its excerpt.
    for (const std::string& body : {binary, "<" + std::string(8 << 20, 'x')}) {
        peer.On("/v1/login", {.rawBody = body});
        const std::string outcome = LogIn();
        ASSERT_THAT(outcome, StartsWith("-101 "));
        shown.push_back(outcome);
    }
    ASSERT_THAT(shown, testing::SizeIs(4));
    for (const std::string& text : shown) {
        EXPECT_LT(text.size(), 300u);
        // Only printable ASCII may remain. The parameter is unsigned so that a byte such as 0xff
        // does not turn negative in the comparison.
        EXPECT_TRUE(std::ranges::all_of(text, [](unsigned char c) { return c >= 0x20 && c < 0x7f; })) << text;
    }
    // The line breaks appear as `\x0d\x0a`, so the forged text stays inside the line that quotes
    // it.
    EXPECT_THAT(shown[1], testing::HasSubstr(R"(\x00\x01\xff\x0a[2026-12-28 10:00:00.000] [info] forged\x0d\x0a)"));
    EXPECT_THAT(shown[3], testing::EndsWith("xxx... (8388609 bytes)"));
    for (const std::string& line : log.lines)
        EXPECT_LT(line.size(), 500u);
}

TEST_F(HttpTest, ACallbackEndsWithItsOwnerButTheRequestGoesOut) {
    peer.On("/v1/login", {});
    // This lifetime owns only the callback of the request. The event listener belongs to the run,
    // so it outlasts the cancellation and can tell that the answer came.
    Lifetime screen;
    bool answered = false;
    GameEvent::AddEventListener(Events::OnHttpResponse, Owner::Run(), [&](const HttpArgs&) { answered = true; });
    HttpRestful::PostProtobuf<S2C_HTTP_Login>(screen, "login", C2S_HTTP_Login(), [](auto) { ADD_FAILURE(); });
    screen.Cancel();
    EXPECT_TRUE(WaitFor([&] { return answered; }));
}

TEST_F(HttpTest, OnlyTrustedWebAddressesAreReached) {
    HttpPeer impostor(HttpPeer::Security::UntrustedCertificate);
    impostor.On("/v1/login", {});
    Deploy(impostor.Address());
    EXPECT_THAT(LogIn(), testing::AllOf(StartsWith("-105 "), testing::HasSubstr("certificate")));
    // The connection fails while the certificate is checked, before any request is sent, so the
    // peer has nothing on record.
    EXPECT_TRUE(impostor.Received("/v1/login").empty());

    // Optional, so that an empty reply can be told from no reply yet.
    std::optional<std::string> text;
    HttpRestful::Get(Owner::Run(), "file://" + (Testing::SourceFolder() / "play").string(),
                     [&](bool, const std::string& reply) { text = reply; });
    ASSERT_TRUE(WaitFor([&] { return text.has_value(); }));
    EXPECT_THAT(*text, testing::HasSubstr("not supported"));
}

TEST_F(HttpTest, AStoredServerThatIsNoWebAddressIsDroppedForTheDeployedOne) {
    peer.On("/v1/login", {.data = R"({"userId": 7})"});
    Deploy(peer.Address());
    for (const char* stored : {"file:///etc/passwd", "/etc/passwd"}) {
        // A server address kept in the preferences is looked at before the deployed one. When it
        // is no web address, the login still reaches the peer, and the stored entry is overwritten
        // with the deployed address.
        Preferences().SetString("init_server_url", stored);
        Preferences().Save();
        const Testing::LogCapture log;
        EXPECT_EQ(LogIn(), R"({ "UserId": "7" })") << stored;
        EXPECT_EQ(Preferences().GetString("init_server_url"), peer.Address());
        EXPECT_TRUE(log.Contains("is dropped")) << stored;
    }
    // One login for each stored value.
    EXPECT_EQ(peer.Received("/v1/login").size(), 2u);
}

TEST_F(HttpTest, WithoutAServerRequestsFailAtOnceAndQuietly) {
    Deploy("");
    Testing::LogCapture log;
    const int64_t frame = Time::Frame();
    EXPECT_THAT(LogIn(), StartsWith("-105 "));
    // The failure arrives one frame after the call, so there is neither a connection attempt nor a
    // pause for a repeat, but the callback is still not run inside the call.
    EXPECT_EQ(Time::Frame(), frame + 1);
    EXPECT_EQ(Outcome(HttpManager::PostFile<ArchievePushResponse>(NetConstant::GetServerUrl(), "/x", "", 3, 2)),
              "rejected 0");

    int64_t time = 0;
    HttpRestfulManager::RequestServerTime(Owner::Run(), [&](int64_t seconds) { time = seconds; }, {});
    HttpRestfulManager::SyncTime();
    Step();
    // Without a server the device's own clock supplies the time, and it comes through the success
    // callback.
    EXPECT_EQ(time, WallClock::UnixSeconds());
    EXPECT_THAT(log.lines, ElementsAre());
}

TEST_F(HttpTest, ATimeReplyWithoutATimeIsAFailure) {
    // -1 stands for the failure callback. The last reply does carry a time, but its `errCode`
    // makes it a failure all the same.
    const std::pair<const char*, int64_t> cases[] = {
        {R"({"ts": 1800000000})", 1800000000}, {"{}", -1}, {"", -1}, {R"({"errCode": 5, "ts": 1800000000})", -1}};
    for (const auto& [reply, expected] : cases) {
        peer.On("/v1/sync_time", {.data = reply});
        // Zero means that neither callback has run yet, and the wait below depends on that.
        int64_t time = 0;
        HttpRestfulManager::RequestServerTime(
            Owner::Run(), [&](int64_t seconds) { time = seconds; }, [&](int, auto) { time = -1; });
        ASSERT_TRUE(WaitFor([&] { return time != 0; }));
        EXPECT_EQ(time, expected) << reply;
    }
}

TEST_F(HttpTest, JsonRequestsAreEncipheredAndSignedInPlain) {
    peer.On("/v1/init", {.data = R"({"USER_ID": 5})", .errorCode = 3, .dataAsValue = true});
    std::string outcome;
    // An error code does not withhold the data: the callback gets code 3 together with the decoded
    // reply. `USER_ID` fills `user_id`, as names are matched without regard to case.
    HttpRestful::Post<UserInitResponse>(
        Owner::Run(), "/init", UserInitRequest::Get(2, "id", "token"),
        [&](int code, const UserInitResponse* reply) { outcome = fmt::format("{} {}", code, reply->user_id); });
    ASSERT_TRUE(WaitFor([&] { return !outcome.empty(); }));
    EXPECT_EQ(outcome, "3 5");
    EXPECT_THAT(peer.Received("/v1/init")[0].plainBody, testing::HasSubstr(R"("third_token":"token")"));
}

TEST_F(HttpTest, GetAlwaysCallsBackAndSucceedsOnlyForADecodedReply) {
    // The second reply is well-formed JSON, but `guid` has the wrong type, so it fails like the
    // page that is no JSON and the status 500.
    const std::pair<HttpPeer::Answer, bool> cases[] = {{{.data = "{}", .dataAsValue = true}, true},
                                                       {{.data = R"({"guid": 1})", .dataAsValue = true}, false},
                                                       {{.rawBody = "<html>"}, false},
                                                       {{.status = 500}, false}};
    for (const auto& [answer, expected] : cases) {
        peer.On("/v1/x", answer);
        std::optional<bool> ok;
        HttpRestful::Get<UserInitResponse>(Owner::Run(), "/x", [&](bool outcome, auto) { ok = outcome; });
        ASSERT_TRUE(WaitFor([&] { return ok.has_value(); }));
        EXPECT_EQ(ok, expected);
    }
}

TEST_F(HttpTest, PromisesRepeatFailedConnectionsButNotRefusals) {
    using Reply = ArchievePushResponse;
    // Both names fit the field when case is ignored, and the exact one wins. Status 480 counts as
    // an answer, so the promise is fulfilled.
    peer.On("/v1/x", {.data = R"({"msg": "fine", "MSG": "wrong"})", .status = 480, .dataAsValue = true});
    EXPECT_EQ(Outcome(HttpManager::Post<Reply>("/x", "{}", 0, 0)), "fine");
    EXPECT_EQ(Outcome(HttpManager::PostThenEvent<Reply>("/x", "{}")), "fine");
    EXPECT_EQ(Outcome(HttpManager::Get<Reply>(peer.Address(), "/x", {{"a b", "c&d"}}, 0, 0)), "fine");
    const auto requests = peer.Received("/v1/x");
    EXPECT_EQ(requests[0].plainBody, "{}");
    // `PostThenEvent` sends its body unenciphered, whereas the `Post` before it is compared
    // through `plainBody`.
    EXPECT_EQ(requests[1].body, "{}");
    // The space and the ampersand are percent-encoded. Left as it is, `c&d` would be split into
    // two parameters.
    EXPECT_EQ(requests[2].target, "/v1/x?a%20b=c%26d");

    peer.On("/v1/file", {.rawBody = "as it is"});
    std::string file;
    HttpManager::DownloadFile(peer.Address(), "file", 0).Then(Owner::Run(), [&](const WebResponse& reply) {
        file = reply.body;
    });
    EXPECT_TRUE(WaitFor([&] { return file == "as it is"; }));

    // A 404 is an answer from the server, so it is not repeated although the call allows repeats.
    // The peer sees a single request.
    EXPECT_EQ(Outcome(HttpManager::Post<Reply>("/missing", "{}", 2, 1)), "rejected 404");
    EXPECT_EQ(peer.Received("/v1/missing").size(), 1u);

    // The temporary peer is gone at the end of this statement, which leaves an address where
    // nobody listens.
    const std::string nobody = HttpPeer().Address();
    const double start = Time::RealNow();
    EXPECT_EQ(Outcome(HttpManager::Post<Reply>(nobody, "/x", "{}", 2, 3)), "rejected 0");
    // The arguments 2 and 3 ask for repeats with a pause, and 2 × 3 gives the six seconds that
    // must at least have passed. Status 0 means that no HTTP answer ever came.
    EXPECT_GE(Time::RealNow() - start, 6);

    Reachability::Override(false);
    // When the device is offline the promise is rejected with 444, which is not a status received
    // from the peer.
    EXPECT_EQ(Outcome(HttpManager::Post<Reply>("/x", "{}", 2, 1)), "rejected 444");
    int code = 0;
    HttpManager::PostMsgToServer0<Reply>(
        Owner::Run(), "/x", "{}", {}, [&](int given, auto, auto) { code = given; }, 0);
    // Checked without a wait, so the callback has to run inside the call when the device is
    // offline.
    EXPECT_EQ(code, -4);
}

} // namespace
