/*
 * Builds one scene with the real board and the real play area, joins them through a listener, and
 * gives tests the means to send ropes, tap and count. OpenScene has to run first, because Start
 * works on the director and goal it finds. Start gives both sides the same picture and waits for
 * rest. Taps go through camera and input, while Send enters at the goal layer and takes no screw
 * off the board.
 */
#include "GoalFixture.h"

#include "GameProto/Config/TableMgr.h"
#include "Platform/Host/Input.h"
#include "Platform/Render/Camera.h"

namespace Testing {

// The goal decides first, and removeAction runs only after its yes, so a refused tap leaves the
// screw where it is.
bool GoalListener::OnScrewClicked(Ref<ScrewItem> screw, Action, Action removeAction) {
    if (!goal->OnScrewClicked(screw))
        return false;
    removeAction();
    return true;
}

// The action runs at 0.7 s, while the tool is still switched on; the tool goes off at 1 s.
void GoalListener::UseGoodFunc(RopeCommon::LevelToolType type, Action action) {
    goal->UseToolFunc(type, true);
    Timer::After(this, 0.7f, action);
    Timer::After(this, 1, [this, type] { goal->UseToolFunc(type, false); });
}

void GoalFixture::OpenScene() {
    TableMgr::Init();
    const Ref<Node> scene = Build(R"(
        <Node name="Scene">
          <Node name="Camera"><Camera background="#f0dcb8"/></Node>
          <Node name="Canvas">
            <Canvas camera="@Camera"/><GraphicRaycaster/>
            <Node name="PlayArea" use="Screw/PlayArea"/>
          </Node>
          <Node name="Puzzle" use="Screw/Board"><LevelDirector m_ScrewCamera="@Camera"/></Node>
        </Node>)");
    director = scene->GetComponentInChildren<LevelDirector>();
    listener = scene->AddComponent<GoalListener>();
    // Must be set before the listener is handed out, since its callbacks use goal without a null
    // check.
    listener->goal = goal = scene->GetComponentInChildren<RopeManager>();
    director->SetListener(listener);
    goal->SetListener(listener);
}

void GoalFixture::Start(int level, const std::function<void(PsdExportData&)>& edit) {
    ASSERT_TRUE(RopeCommon::LoadLevelConfig(picture, level));
    if (edit) {
        // The edit changes a copy, and picture then points to it, so board, goal and test
        // expectations agree.
        const auto edited = std::make_shared<PsdExportData>(*picture);
        edit(*edited);
        picture = edited;
    }
    director->LoadLevel(level, picture);
    goal->Init(level, picture);
    goal->SetUIDepth(2000);
    Settle();
}

void GoalFixture::StartPlain() {
    Start(5, [](PsdExportData& plain) {
        for (SampleExportData& entry : plain.textures)
            entry.color = ColorIndex::Red;
    });
}

// The assertion leaves only this helper: after a refused rope the rest are not sent, but the
// calling test runs on.
void GoalFixture::Send(ColorIndex color, int count) {
    for (int i = 0; i < count; ++i)
        ASSERT_TRUE(goal->CanAddRope(color, {0, -3}));
}

// Works for buttons as well as screws, because canvas and board share one camera.
void GoalFixture::Tap(Vec2 point) {
    const Vec2 onScreen = director->ScrewCamera()->WorldToScreen(point);
    Input::FeedPointerDown(onScreen);
    Input::FeedPointerUp(onScreen);
    Step(2);
}

// True means that a screw was tapped, not that the goal accepted it.
bool GoalFixture::TapScrew(bool wanted) {
    for (const Ref<ScrewItem> screw : director->CurrentLevel()->GetVisibleLayerRemainScrews(true)) {
        if (static_cast<bool>(goal->GetRopeMaxOrder(screw->ColorIndex())) == wanted) {
            Tap(screw->GetNode().Position());
            return true;
        }
    }
    return false;
}

void GoalFixture::Settle() {
    ASSERT_TRUE(StepUntil([this] { return goal->IsAtRest(); }, 30));
}

std::vector<int> GoalFixture::RopeCounts() const {
    std::vector<int> counts;
    for (const Ref<RopeOrder> order : goal->Orders())
        counts.push_back(order->RopeCount());
    return counts;
}

std::vector<ColorIndex> GoalFixture::Held() const {
    std::vector<ColorIndex> colors;
    for (const Ref<RopeTempRope> slot : goal->TempOrder()->Contents())
        colors.push_back(slot->Color());
    return colors;
}

std::vector<ColorIndex> GoalFixture::CacheShown() const {
    std::vector<ColorIndex> colors;
    for (const Ref<CacheRope> slot : goal->CacheOrder()->Contents()) {
        if (slot->State() == RopeCommon::CacheRopeState::Active)
            colors.push_back(slot->Color());
    }
    return colors;
}

// A painted step has used up three ropes, hence the factor. Ropes from Send or Hammer come on top
// of the level's own total.
int GoalFixture::RopesAccountedFor() const {
    int ropes = director->GetRemainScrewCount() + goal->TempOrder()->RopeCount() +
                static_cast<int>(goal->CacheOrder()->Colors().size()) + 3 * goal->PaintedStepCount();
    for (const int count : RopeCounts())
        ropes += count;
    return ropes;
}

} // namespace Testing
