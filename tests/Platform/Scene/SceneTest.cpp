/*
 * Builds small node trees from XML and checks what becomes of them: callback order, destruction
 * from within callbacks, anchoring, cloning, template inheritance, sprite listing and error
 * messages. Probe components write what happens to them into one shared string, and the lifecycle
 * tests read the order of events back from it. Attributes such as victim and strikeIn make a probe
 * act from inside a chosen callback, so one component serves many cases. Templates are written as
 * assets before the code that uses them runs, and Step moves the engine on by whole frames.
 */
#include "Platform/Scene/Scene.h"
#include "Platform/Scene/Component.h"
#include "Platform/Scene/Templates.h"
#include "Support/TestEngine.h"

#include <gmock/gmock.h>

namespace Testing {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using SceneTest = EngineTest;

// Probes on different nodes append to this one string, which is what makes their order relative to
// each other visible. CallbacksComeInOrder compares it whole without clearing it first, so it must
// start out empty for that test.
PerRun<std::string> story;

enum class Mood { Calm, Cross };
ENUM_NAMES(Mood, Calm, Cross);

// A list element with a node reference of its own, so that cloning has to remap references below a
// component's direct fields as well.
struct Item {
    int count = 0;
    Ref<Node> place;
    void Describe(Fields& fields) { fields("count", count)("place", place); }
};

/// Tells the story of its callbacks, and destroys `victim` in the one that `strikeIn` names.
class Probe : public Component {
public:
    void Describe(Fields& fields) override {
        // The quoted names are what the XML uses. "Item" differs from the member's name because
        // each child element <Item .../> adds one entry to items. The counters pokes and told are
        // left out, so XML cannot set them.
        fields("victim", victim)("strikeIn", strikeIn)("mood", mood)("friends", friends)("Item", items)("poked", poked);
        // Gives events a method they can name in XML, as in poked="Probe.Poke".
        fields.Method("Poke", this, &Probe::Poke);
    }

    // The entry is written before the strike, so the callback that destroys something is itself on
    // record. Destroying the probe's own node calls Tell again from OnDisable and OnDestroy before
    // this call returns. The counter is written after that, so the probe's storage has to last
    // until the outermost callback is done.
    void Tell(const std::string& what) {
        *story += fmt::format("{}.{} ", GetNode().Name(), what);
        // A reference turns false once its node is gone, so a later callback of the same name does
        // not strike twice.
        if (what == strikeIn && victim)
            victim->DestroyImmediate();
        ++told;
    }

    // Waits before it first tells, so "task" appears from the next frame on. The loop has no exit
    // of its own: it ends only when the coroutine is dropped.
    Task<> Sleep() {
        for (;;) {
            co_await NextFrame();
            Tell("task");
        }
    }

    Ref<Node> victim;
    std::string strikeIn;
    Mood mood = Mood::Calm;
    std::vector<Ref<Probe>> friends;
    std::vector<Item> items;
    Event<int> poked;
    int pokes = 0;
    int told = 0;

private:
    // Adds the argument instead of counting calls, so the test can see that the event's value
    // arrived.
    void Poke(int count) { pokes += count; }
    void OnAwake() override { Tell("awake"); }
    void OnEnable() override { Tell("enable"); }
    void OnStart() override { Tell("start"); }
    void Update() override { Tell("update"); }
    void OnDisable() override { Tell("disable"); }
    void OnDestroy() override { Tell("destroy"); }
};
REGISTER_COMPONENT(Probe);

/// A probe that also tells of the fixed step, the late update and the pause.
class WideProbe final : public Probe {
    // These overrides are kept out of Probe because they would add entries to the story that
    // CallbacksComeInOrder compares word for word.
    void FixedUpdate() override { Tell("fixed"); }
    void LateUpdate() override { Tell("late"); }
    void OnApplicationPause(bool) override { Tell("pause"); }
};
REGISTER_COMPONENT(WideProbe);

TEST_F(SceneTest, CallbacksComeInOrder) {
    // The node named hidden is inactive and stays so. Its probe is never woken, and so it tells of
    // no destroy either.
    const Ref<Node> a = Build(R"(<Node name="a"><Probe/><Node name="b"><Probe/></Node>
                                 <Node name="hidden" active="false"><Probe/></Node></Node>)");
    // Destroy only marks the node: the reference still holds on the next line. The single Step
    // then runs start and update before it takes the tree down, which is why both appear in the
    // story ahead of disable.
    a->Destroy();
    EXPECT_TRUE(a);
    Step();
    EXPECT_FALSE(a);
    // Each phase passes through the whole tree, parent first, before the next one begins.
    EXPECT_EQ(*story, "a.awake b.awake a.enable b.enable a.start b.start a.update b.update "
                      "a.disable b.disable a.destroy b.destroy ");
}

TEST_F(SceneTest, ANodeOrItsParentCanBeDestroyedFromAnyOfItsCallbacks) {
    // "@." leads to the probe's own node and "@.." to its parent. Two victims and eleven moments
    // make 22 cases.
    for (const char* victim : {"@.", "@.."}) {
        for (const char* moment :
             {"awake", "enable", "start", "fixed", "update", "late", "task", "timer", "pause", "disable", "destroy"}) {
            SCOPED_TRACE(fmt::format("{} in {}", victim, moment));
            story->clear();
            // The node starts inactive so that Build runs none of its callbacks. That leaves time
            // to take a reference to the probe before awake, the first moment at which it may
            // strike.
            const Ref<Node> root = Build(fmt::format(
                R"(<Node><Node name="x" active="false"><WideProbe victim="{}" strikeIn="{}"/></Node></Node>)", victim,
                moment));
            const Ref<Probe> probe = root->GetComponentInChildren<Probe>(Inactive::Include);
            // Activation calls awake and enable at once, so with either of those moments the probe
            // is already gone on the next line.
            probe->GetNode().SetActive(true);
            if (probe) {
                probe->StartCoroutine(probe->Sleep());
                // With both times zero the timer is due again in each frame. Its callback captures
                // the local reference, so it must not run after this pass of the loop; the probe's
                // end has to stop it.
                Timer::Repeat(probe, 0, 0, [&] { probe->Tell("timer"); });
            }
            Step(2);
            // Probes ignore the argument of the pause callback, so pausing and resuming both tell
            // "pause".
            engine->SetPaused(true);
            engine->SetPaused(false);
            // Nothing so far brings on disable or destroy, so for these two moments the node is
            // taken down in the ordinary way and the probe strikes during that.
            if (probe && (probe->strikeIn == "disable" || probe->strikeIn == "destroy"))
                probe->GetNode().Destroy();
            Step(2);
            EXPECT_FALSE(probe);
            // No callback may follow destroy. The next check finds the first and last "destroy" at
            // the same place, so it was told exactly once.
            EXPECT_TRUE(story->ends_with("x.destroy ")) << *story;
            EXPECT_EQ(story->find("destroy"), story->rfind("destroy"));
        }
    }
}

TEST_F(SceneTest, AnchorsFollowTheParentAndScaleZeroIsHarmless) {
    const Ref<Node> root = Build(R"(<Node size="200 100" pos="10 0" scale="2">
        <Node name="bar" anchor="top-stretch" pivot="top" size="0 20" margin="10 0 30 0">
          <Node name="end" anchor="right"/></Node></Node>)");
    const Ref<Node> end = root->Find("bar/end");
    // In the root's space bar spans x from -100 + 10 to 100 - 30, which is -90 to 70, and its
    // middle lies at y = 50 - 10 = 40. The node end sits on the right edge at (70, 40). Scaled by
    // 2 and moved by 10, that is (150, 80).
    EXPECT_EQ(end->Position(), Vec2(150, 80));
    root->SetSize({400, 100});
    // The width follows the parent: 400 - 10 - 30 = 360. The right edge is now at 170, so end
    // moves to 10 + 2 * 170 = 350.
    EXPECT_EQ(root->Find("bar")->Size(), Vec2(360, 20));
    EXPECT_EQ(end->Position(), Vec2(350, 80));

    root->SetLocalScale(0);
    // Under a scale of zero no local place corresponds to a given world position. The call must
    // leave the node as it was, since it is back at (350, 80) once the scale returns.
    end->SetPosition({5, 5});
    root->SetLocalScale(2);
    // Passing true keeps the node's place in the world, so the parent's scale of 2 moves into its
    // own local scale.
    end->SetParent({}, true);
    EXPECT_EQ(end->Position(), Vec2(350, 80));
    EXPECT_EQ(end->LocalScale(), Vec2(2));
}

TEST_F(SceneTest, ACloneRemapsWhatPointsInsideIt) {
    // One friend lies inside the row to be cloned and one outside it. The place in the Item and
    // the handler of poked are further references into the same subtree.
    const Ref<Node> root = Build(R"(<Node name="root"><Probe/>
        <Node name="row"><Probe mood="Cross" friends="@cell, @.."><Item count="2" place="@cell"/></Probe>
          <Node name="cell"><Probe poked="Probe.Poke"/></Node></Node></Node>)");
    const Ref<Node> copy = root->Find("row")->Clone(root);
    const Ref<Probe> row = copy->GetComponent<Probe>(), cell = copy->Find("cell")->GetComponent<Probe>();
    EXPECT_EQ(copy->Path(), "root/row(Clone)");
    EXPECT_EQ(row->mood, Mood::Cross);
    // The reference to cell now leads to the copy's cell, while the one to the root's probe still
    // leads to the original, which was not cloned.
    EXPECT_THAT(row->friends, ElementsAre(cell, root->GetComponent<Probe>()));
    EXPECT_EQ(row->items.at(0).place, copy->Find("cell"));
    // The copied event must call the copied probe: 3 arrives there, and the original cell still
    // counts 0.
    cell->poked(3);
    EXPECT_EQ(cell->pokes, 3);
    EXPECT_EQ(root->Find("row/cell")->GetComponent<Probe>()->pokes, 0);
}

TEST_F(SceneTest, TemplatesBuildOnEachOtherAndKeptNodesOutlastScenes) {
    // The parameter mood has no default and Derived gives it no value, so loading has to cope with
    // an attribute whose parameter is unset. x has a default of 1, which Derived replaces with 5.
    WriteAsset("Templates/Test/Base.xml", R"(<Node name="Base"><Param name="mood"/><Param name="x" default="1"/>
        <Node name="a" pos="${x} 0"><Probe mood="${mood}" strikeIn="never"/></Node><Node name="gone"/></Node>)");
    WriteAsset("Templates/Test/Derived.xml", R"(<Node name="Derived" use="Test/Base" x="5">
        <Edit path="a"><Probe victim="@b"/></Edit><Node at="a" name="b"/><Remove path="gone"/></Node>)");
    const Ref<Node> kept = Node::Create("kept"), passing = Node::Create("passing");
    // Must come before Load, which removes the nodes of the old scene. The node named passing is
    // there to show that.
    Scene::Keep(*kept);
    const Ref<Node> root = Scene::Load("Test/Derived");
    EXPECT_TRUE(kept);
    EXPECT_FALSE(passing);
    // Only a is left at the top: gone was removed, and b was added under a, not beside it.
    EXPECT_EQ(root->ChildCount(), 1);
    EXPECT_EQ(Scene::Find("Derived/a")->Position(), Vec2(5, 0));
    // One probe holds both values, strikeIn from Base and victim from the Edit, so an Edit merges
    // into the component it finds. The victim @b is added after the Edit in the text, so
    // references are resolved only once the tree is complete.
    EXPECT_EQ(Scene::FindComponent<Probe>()->strikeIn, "never");
    EXPECT_EQ(Scene::FindComponent<Probe>()->victim, root->Find("a/b"));
}

TEST_F(SceneTest, ATemplateNamesTheSpritesOfItsActiveNodesAndTheComponentsOfItsRootWithThoseOfWhatItUses) {
    WriteAsset("Templates/Test/Smile.xml", R"(<Node name="Smile" use="Test/Face"><Probe/></Node>)");
    WriteAsset("Templates/Test/Face.xml", R"(<Node name="Face"><Param name="look" default="kit/a"/>
        <SpriteRenderer sprite="${look}"/><Node name="hidden" active="false"><SpriteRenderer sprite="kit/hidden"/></Node>
        </Node>)");
    const DataNode level = DataNode::Parse(R"(<Node name="Level"><Node name="one" use="Test/Face" look="boards/b"/>
        <Node name="two" use="Test/Face"/><Node name="three"><SpriteRenderer sprite="boards/b"/><Probe/></Node>
        <Edit path="two/hidden" active="true"/></Node>)",
                                           "level.xml");
    // boards/b is used by two nodes but listed once. kit/hidden counts only because the Edit
    // activates that node under two; the one under one stays inactive. kit/a is the default look,
    // which two does not replace.
    EXPECT_THAT(Templates::SpritesOf(level), ElementsAre("boards/b", "kit/a", "kit/hidden"));
    EXPECT_THAT(Templates::SpritesOf("Test/Face"), ElementsAre("kit/a"));
    EXPECT_TRUE(Templates::RootHolds("Test/Smile", "SpriteRenderer")) << "what it uses holds one";
    EXPECT_TRUE(Templates::RootHolds("Test/Smile", "Probe"));
    EXPECT_FALSE(Templates::RootHolds("Test/Face", "Probe"));
}

TEST_F(SceneTest, ForADialogATemplateNamesWhatAnyFieldAndItsInactiveNodesAndTheTemplatesThatFieldsNameMayShow) {
    WriteAsset("Templates/Test/Row.xml", R"(<Node name="Row"><SpriteRenderer sprite="kit/row"/></Node>)");
    // A data file that a field will name. It is neither a sprite nor a template, so it must add
    // nothing to the list.
    WriteAsset("Data/Test/Moods.xml", R"(<Moods/>)");
    // A skeleton's bones show sprites of their own, nested ones too; its skins are the wearer's to name.
    WriteAsset("Animations/Test/Star.xml", R"(<Skeleton><Bone name="rays" sprite="fx/rays"/>
        <Bone name="body"><Slot name="hat"/><Bone name="star" sprite="fx/star"/></Bone>
        <Skin name="gold"><Attach slot="hat" sprite="fx/hat"/></Skin></Skeleton>)");
    // This tree is read but never built, so mood can hold text that is no Mood.
    const DataNode list = DataNode::Parse(R"(<Node name="List"><Probe strikeIn="Test/Row"/>
        <Node name="again"><Probe strikeIn="Test/Row" mood="Test/Moods"/></Node>
        <Node name="look"><Probe mood="kit/look"/></Node>
        <Node name="glow"><Probe mood="Test/Star"/></Node>
        <Node name="shut" active="false"><Probe strikeIn="Test/Shut"/></Node></Node>)",
                                          "list.xml");
    WriteAsset("Templates/Test/Shut.xml", R"(<Node name="Shut"><SpriteRenderer sprite="kit/shut"/></Node>)");
    // Test/Row is named twice and followed once. fx/hat is missing because it belongs to a skin,
    // and kit/shut is present although the node naming it is inactive.
    EXPECT_THAT(Templates::SpritesOf(list, Templates::Named::Follow),
                ElementsAre("fx/rays", "fx/star", "kit/look", "kit/row", "kit/shut"));
    // Without Follow, the values in a probe's fields count for nothing, and the list holds no
    // SpriteRenderer itself.
    EXPECT_THAT(Templates::SpritesOf(list), IsEmpty());
}

TEST_F(SceneTest, AFaultyTemplateNamesItsPlaceAndAddsNothing) {
    WriteAsset("Templates/Test/Loop.xml", R"(<Node use="Test/Loop"/>)");
    WriteAsset("Templates/Test/Placed.xml",
               "<Node><Param name=\"spot\" default=\"0 0\"/>\n<Node pos=\"${spot}\"/></Node>");
    // The loop below puts each body on the second line of its document, hence test.xml:2. The
    // looping template is the exception: its message names Loop.xml:1, where the template uses
    // itself.
    const std::pair<const char*, const char*> cases[] = {
        {"<Nonesuch/>", "test.xml:2: there is no component Nonesuch"},
        {R"(<Probe colour="1"/>)", "test.xml:2: Probe has no field colour"},
        {R"(<Probe victim="@a/b"/>)", "test.xml:2: Probe.victim: @a/b leads nowhere"},
        {R"(<Probe poked="Probe.Prod"/>)", "test.xml:2: Probe.poked: there is no method Prod"},
        {R"(<Node pos="1 nan"/>)", "test.xml:2: Node.pos"},
        {R"(<Node use="../assets/Templates/Test/Loop"/>)", "test.xml:2: there is no template"},
        {R"(<Node use="Test/Loop"/>)", "Loop.xml:1: Test/Loop uses itself"},
        // A bad value given to a template's parameter is the fault of the line that gave it.
        {R"(<Node use="Test/Placed" spot="1 nan"/>)", "test.xml:2: Node.pos"},
        {"<Node", "test.xml:2"}};
    for (const auto& [body, message] : cases) {
        // The call is wrapped in a lambda because the matcher has to make it itself to catch what
        // it throws.
        EXPECT_THAT([&] { Build(fmt::format("<Node>\n{}</Node>", body)); },
                    testing::ThrowsMessage<Error>(HasSubstr(message)));
    }
    // Several bodies fail only after their outer node was read, yet none of the attempts may leave
    // a node behind.
    EXPECT_EQ(Scene::Top().ChildCount(), 0);
}

} // namespace
} // namespace Testing
