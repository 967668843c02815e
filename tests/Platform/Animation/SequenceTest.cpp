/*
 * Runs small sequences written as XML against a tiny scene and compares an exact log of what the
 * director did. The probe clip, marker and receiver and the fixture's signal listeners append to
 * one shared event list, so the order of its strings is the order of the director's calls. The
 * tests move time by steps or seeks and clear the list between phases to see just the new events.
 * The last ones load or bind damaged sequences and match the error text.
 */
#include "Platform/Animation/Sequence.h"
#include "Support/TestEngine.h"

#include <gmock/gmock.h>

namespace Testing {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// At file scope so that behaviours, receiver and signal listeners reach it without a pointer to
// the fixture. It outlives each test, so the fixture's constructor empties it.
std::vector<std::string> events;

struct ProbeBehaviour : SequenceBehaviour {
    std::string name;
    void Log(std::string_view what, const ClipPlayback& playback) const {
        events.push_back(fmt::format("{} {} {:.2f}/{:.2f}", what, name, playback.localTime, playback.length));
    }
    void OnGraphStart(const ClipPlayback& playback) override { Log("start", playback); }
    void OnClipPlay(const ClipPlayback& playback) override { Log("play", playback); }
    void OnClipStop(const ClipPlayback& playback) override { Log("stop", playback); }
};

/// Names the node that its reference resolved to.
class ProbeClip : public SequenceClip {
public:
    void Describe(Fields& fields) override { fields("target", _target); }
    double DefaultLength() const override { return 0.5; }
    std::unique_ptr<SequenceBehaviour> CreateBehaviour(SequenceDirector&) override {
        auto behaviour = std::make_unique<ProbeBehaviour>();
        // A clip without a target logs "-", so the event text itself shows whether the reference
        // was resolved when the behaviour was made.
        behaviour->name = _target ? _target->Name() : "-";
        return behaviour;
    }

private:
    Ref<Node> _target;
};
REGISTER_SEQUENCE_CLIP(ProbeClip);

class ProbeMarker : public SequenceMarker {
public:
    void Describe(Fields& fields) override { fields("sn", sn); }
    int sn = 0;
};
REGISTER_SEQUENCE_MARKER(ProbeMarker);
// The string lists, separated by spaces, the element types that the track accepts; the empty list
// of EmptyTrack makes it refuse even a ProbeClip.
REGISTER_SEQUENCE_TRACK(ProbeTrack, "ProbeClip ProbeMarker");
REGISTER_SEQUENCE_TRACK(EmptyTrack, "");

class ProbeReceiver : public Component, public ISequenceReceiver {
public:
    void OnNotify(SequenceDirector& director, const SequenceMarker& marker) override {
        events.push_back(fmt::format("marker {}", dynamic_cast<const ProbeMarker&>(marker).sn));
    }
};
REGISTER_COMPONENT(ProbeReceiver);

class SequenceTest : public EngineTest {
protected:
    SequenceTest() { events.clear(); }

    // The asset is written first because the scene names it. The listeners are connected after the
    // build and still hear "played", since playing on start begins in a later step, not within
    // Build.
    Ref<SequenceDirector> Make(std::string_view sequence, bool playOnStart = true) {
        WriteAsset("Sequences/Test.xml", sequence);
        root = Build(fmt::format(R"(<Node name="Scene"><SequenceDirector sequence="Test" playOnStart="{}"/>
                                       <Node name="Talk"/><Node name="Panel"/><Node name="Log"><ProbeReceiver/></Node>
                                     </Node>)",
                                 playOnStart));
        director = root->GetComponent<SequenceDirector>();
        director->played.Connect(root, [](SequenceDirector&) { events.push_back("played"); });
        director->paused.Connect(root, [](SequenceDirector&) { events.push_back("paused"); });
        director->stopped.Connect(root, [](SequenceDirector&) { events.push_back("stopped"); });
        return director;
    }

    Ref<Node> root;
    Ref<SequenceDirector> director;
};

constexpr std::string_view Markers = R"(
    <Sequence length="3">
      <MarkerTrack type="ProbeTrack" bind="@Log">
        <ProbeMarker time="0" sn="0"/><ProbeMarker time="0.5" sn="1"/><ProbeMarker time="2" sn="2"/>
      </MarkerTrack>
    </Sequence>)";

TEST_F(SequenceTest, DeliversEachMarkerOncePerPlayAndNeverOnASeek) {
    Make(Markers);
    Step();
    StepSeconds(0.6f);
    EXPECT_THAT(events, ElementsAre("played", "marker 0", "marker 1"));

    events.clear();
    // Seeks neither deliver a marker nor use it up. The run goes on from 0.1 to about 0.7 and
    // passes 0.5 again, but marker 1 has already gone out in this play; marker 2, jumped over both
    // ways, is still due when the time runs to 2.
    director->SetTime(2.5); // over marker 2
    director->SetTime(0.1); // back before marker 1
    StepSeconds(0.6f);
    EXPECT_THAT(events, IsEmpty());
    ASSERT_TRUE(StepUntil([&] { return !director->IsPlaying(); }));
    EXPECT_THAT(events, ElementsAre("marker 2", "stopped"));

    events.clear();
    // A new play makes all three markers due again; 3.5 seconds carry it past the end at 3.
    director->Play();
    StepSeconds(3.5f);
    EXPECT_THAT(events, ElementsAre("played", "marker 0", "marker 1", "marker 2", "stopped"));
}

TEST_F(SequenceTest, ARootSpeedOfZeroHoldsTheTimeWhilePlaying) {
    Make(Markers);
    StepSeconds(0.3f);
    director->SetRootSpeed(0);
    const double held = director->Time();
    StepSeconds(5);
    EXPECT_EQ(director->Time(), held);
    EXPECT_TRUE(director->IsPlaying());
    EXPECT_THAT(events, ElementsAre("played", "marker 0"));

    director->SetRootSpeed(1);
    StepSeconds(0.5f);
    EXPECT_NEAR(director->Time(), held + 0.5, 0.02);
}

TEST_F(SequenceTest, PausePlayAndStopSignalAndStopAtTheEnd) {
    Make(Markers, false);
    EXPECT_EQ(director->GetState(), SequenceDirector::State::Stopped);
    EXPECT_DOUBLE_EQ(director->Duration(), 3);
    director->Play();
    StepSeconds(1);
    director->Pause();
    const double paused = director->Time();
    StepSeconds(1);
    EXPECT_EQ(director->Time(), paused);
    // Resuming signals "played" again but goes on from the paused time, so markers 0 and 1 are not
    // repeated.
    director->Play();
    ASSERT_TRUE(StepUntil([&] { return director->GetState() == SequenceDirector::State::Stopped; }));
    EXPECT_THAT(events, ElementsAre("played", "marker 0", "marker 1", "paused", "played", "marker 2", "stopped"));
    EXPECT_EQ(director->Time(), 0);
    // Stopping a director that has already stopped signals nothing, hence the count of one.
    director->Stop();
    EXPECT_EQ(events.back(), "stopped");
    EXPECT_EQ(std::ranges::count(events, "stopped"), 1);
}

// The sequence gives no length of its own; its last content ends at 2, both the key and the second
// clip (1.2 + 0.8). Panel is active from 0.5 to 1.5 and moves 100 units a second.
TEST_F(SequenceTest, ClipsLearnTheirLocalTimeAndLengthWithReferencesIntoTheScene) {
    Make(R"(
        <Sequence>
          <Key at="Panel" x="0:0, 2:200"/>
          <ActivationTrack at="Panel"><Clip start="0.5" length="1"/></ActivationTrack>
          <Track type="ProbeTrack"><ProbeClip start="1" target="@Talk"/><ProbeClip start="1.2" length="0.8"/></Track>
        </Sequence>)");
    Step();
    // Both behaviours get their start before "played" and at local time 0, well before either clip
    // begins.
    EXPECT_THAT(events, ElementsAre("start Talk 0.00/0.50", "start - 0.00/0.80", "played"));
    EXPECT_FALSE(root->Find("Panel")->ActiveSelf());
    StepSeconds(0.7f);
    EXPECT_TRUE(root->Find("Panel")->ActiveSelf());
    EXPECT_NEAR(root->Find("Panel")->AnchoredPosition().x, 70, 3);

    events.clear();
    // A seek takes effect at once, without a step: 1.25 is 0.25 past the first clip's start and
    // 0.05 past the second's.
    director->SetTime(1.25);
    EXPECT_THAT(events, ElementsAre("play Talk 0.25/0.50", "play - 0.05/0.80"));
    events.clear();
    // The first clip ended at 1.5, so its stop reports the full 0.50 and not 0.60; the second,
    // which lasts until 2, logs nothing.
    director->SetTime(1.6);
    EXPECT_THAT(events, ElementsAre("stop Talk 0.50/0.50"));
    EXPECT_FALSE(root->Find("Panel")->ActiveSelf());
    events.clear();
    ASSERT_TRUE(StepUntil([&] { return !director->IsPlaying(); }));
    EXPECT_THAT(events, ElementsAre("stop - 0.80/0.80", "stopped"));
    // The end leaves the last keyed value in place rather than returning Panel to where it began.
    EXPECT_FLOAT_EQ(root->Find("Panel")->AnchoredPosition().x, 200);
}

TEST_F(SequenceTest, FaultsNameTheFileTheLineAndTheCause) {
    const std::pair<const char*, const char*> cases[] = {
        {R"(<Track><NoSuchClip start="0"/></Track>)", "no clip type NoSuchClip"},
        {R"(<Track type="EmptyTrack"><ProbeClip start="0"/></Track>)", "a EmptyTrack takes no ProbeClip"},
        {R"(<Track><ProbeClip length="1"/></Track>)", "needs its start"},
        {R"(<ActivationTrack at="Panel"><Clip start="0"/></ActivationTrack>)", "needs its length"},
        {R"(<AudioTrack><Clip start="0" length="1" clip="no_such_sound"/></AudioTrack>)", "no_such_sound"},
        {R"(<MarkerTrack><ProbeMarker sn="1"/></MarkerTrack>)", "needs its time"},
        {R"(<Keys at="Panel"/>)", "expected Key"},
    };
    for (const auto& [body, message] : cases) {
        WriteAsset("Sequences/Bad.xml", fmt::format("<Sequence>\n{}\n</Sequence>", body));
        Restart();
        EXPECT_THAT([] { SequenceAsset::Load("Bad"); },
                    testing::ThrowsMessage<Error>(testing::AllOf(HasSubstr("Sequences/Bad.xml:2"), HasSubstr(message))))
            << body;
    }
}

TEST_F(SequenceTest, ACheckRefusesWhatLeadsNowhereInItsScene) {
    const std::pair<const char*, const char*> cases[] = {
        {R"(<Track><ProbeClip start="0" target="@Nobody"/></Track>)", "@Nobody leads nowhere"},
        {R"(<ActivationTrack at="Gone"><Clip start="0" length="1"/></ActivationTrack>)", "Gone leads nowhere"},
        {R"(<Key at="Gone" x="1"/>)", "Gone leads nowhere"},
        {R"(<MarkerTrack bind="@Panel"><ProbeMarker time="1"/></MarkerTrack>)", "nothing that takes markers"},
        {R"(<MarkerTrack bind="@Gone"><ProbeMarker time="1"/></MarkerTrack>)", "leads nowhere"},
    };
    for (const auto& [body, message] : cases) {
        WriteAsset("Sequences/Test.xml", fmt::format("<Sequence>\n{}\n</Sequence>", body));
        Restart();
        // Built without a sequence, so that the error leaves SetSequence as an exception; a
        // sequence named in the scene itself has it reported as a fault instead, as the next test
        // shows.
        const Ref<SequenceDirector> director =
            Build(R"(<Node name="Scene"><SequenceDirector/><Node name="Panel"/></Node>)")
                ->GetComponent<SequenceDirector>();
        EXPECT_THAT(
            [&] { director->SetSequence(SequenceAsset::Load("Test")); },
            testing::ThrowsMessage<Error>(testing::AllOf(HasSubstr("Sequences/Test.xml:2"), HasSubstr(message))))
            << body;
    }
}

TEST_F(SequenceTest, APlayThatCannotBindReportsWhatLeadsNowhereAndStopsSoThatWaitersGoOn) {
    // Read from a damaged file, the scene is built all the same, and whatever waits for the end must not wait forever.
    Make(R"(<Sequence length="2"><Track><ProbeClip start="0" target="@Nobody"/></Track></Sequence>)", false);
    EXPECT_THAT(TakeFaults(), ElementsAre(HasSubstr("@Nobody leads nowhere")));
    director->Play();
    EXPECT_THAT(TakeFaults(), ElementsAre(HasSubstr("Sequences/Test.xml:1: ProbeClip.target: @Nobody leads nowhere")));
    // No "played" comes first: a play that cannot bind goes straight to the signal that waiters
    // listen for.
    EXPECT_THAT(events, ElementsAre("stopped"));
    EXPECT_FALSE(director->IsPlaying());
}

} // namespace
} // namespace Testing
