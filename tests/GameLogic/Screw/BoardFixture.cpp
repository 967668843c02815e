/*
 * Builds the scene, levels and input that the board tests play with. A layout is turned into level
 * XML, written as an asset, and loaded by the director in a restarted run together with a picture
 * made from the wanted colours. The listener stands in for the game around the board: it removes
 * each clicked screw within the call and records what it is told. Tests then advance frames and
 * read the state of the director and the listener.
 */
#include "BoardFixture.h"

#include "GameProto/Config/TableMgr.h"
#include "Platform/Host/Input.h"
#include "Platform/Render/Camera.h"

#include <fmt/ranges.h>

namespace Testing {

// Runs the removal inside the call and ignores the other callback, so the screw is gone when the
// click returns. Strip depends on this.
bool BoardListener::OnScrewClicked(Ref<ScrewItem> screw, std::function<void()>, std::function<void()> removeAction) {
    taken.push_back(screw);
    removeAction();
    return true;
}

// Keeps the number of screws alone; the board is empty when the tap hit none.
void BoardListener::OnBoardClicked(Ref<BoardItem> board, const std::vector<HammerScrewInfo>& screws) {
    hammered.emplace_back(board, screws.size());
}

std::vector<ColorIndex> BoardListener::GetCurrentBoxColors() {
    std::vector<ColorIndex> colors;
    for (const BoxScrewInfo& order : orders)
        colors.push_back(order.color);
    return colors;
}

// Tables come first, then the scene, whose board template is given this camera. The listener is
// attached before a level can load, so that it hears the load finish.
void BoardFixture::OpenScene() {
    TableMgr::Init();
    const Ref<Node> scene = Build(R"(
        <Node name="Scene">
          <Node name="Camera"><Camera background="#f0dcb8"/></Node>
          <Node name="Backdrop"><SpriteRenderer sprite="backdrop/level_normal"/></Node>
          <Node name="Puzzle" use="Screw/Board"><LevelDirector m_ScrewCamera="@Camera"/></Node>
        </Node>)");
    director = scene->GetComponentInChildren<LevelDirector>();
    listener = scene->AddComponent<BoardListener>();
    director->SetListener(listener);
}

std::vector<std::vector<BoardFixture::Bar>> BoardFixture::Rows(const std::vector<int>& holeCounts) {
    std::vector<std::vector<Bar>> layers;
    // The row's height uses the number of layers stored so far: -4 for the first, -2.5 for the
    // second. Bars are one unit high, which leaves half a unit between them.
    for (const int holes : holeCounts)
        layers.push_back({{holes, {0, 1.5f * layers.size() - 4}}});
    return layers;
}

void BoardFixture::Load(const Layout& layout, const std::vector<ColorIndex>& steps) {
    std::string layers;
    for (std::size_t i = layout.layers.size(); i > 0; --i) {
        std::string boards;
        for (const Bar& bar : layout.layers[i - 1]) {
            std::string holes;
            // Centres the row on the bar: three holes lie at -1, 0 and 1, four at -1.5 to 1.5.
            for (int hole = 0; hole < bar.holes; ++hole)
                holes += fmt::format(
                    R"(<Node name="Hole" pos="{} 0"><SpriteRenderer sprite="boards/hole"/><SpriteMask sprite="boards/hole_mask"/><HoleItem/></Node>)",
                    hole - (bar.holes - 1) / 2.0);
            // The collider reaches holes / 2 to each side, half a unit past the outer holes: a bar
            // with three holes spans -1.5 to 1.5.
            boards += fmt::format(R"(
                <Node name="Bar" pos="{0} {1}" rotation="{2}">
                  <RigidBody mass="0.15" gravityScale="2" angularDrag="2"/>
                  <PolygonCollider points="-{3} -0.5, {3} -0.5, {3} 0.5, -{3} 0.5"/>
                  <BoardItem BoardSprite="@Face" EdgeSprite="@Edge" _body="@." _collider="@."/>
                  <Node name="Face"><SpriteRenderer/></Node><Node name="Edge"><SpriteRenderer/></Node>{4}
                </Node>)",
                                  bar.position.x, bar.position.y, bar.rotation, bar.holes / 2.0, holes);
        }
        layers += fmt::format(R"(<Node name="Layer{}"><ScrewLayer BoardRoot="@Boards" ScrewRoot="@Screws"/>
                                 <Node name="Boards">{}</Node><Node name="Screws"/></Node>)",
                              i, boards);
    }
    std::string groups;
    int number = 0;
    // The layer number runs on from group to group: sizes 2 and 1 give Layer1 and Layer2, then
    // Layer3. The sizes must add up to the number of layers, or names would be missing or point at
    // nothing.
    for (const int size : layout.groups.empty() ? std::vector(layout.layers.size(), 1) : layout.groups) {
        std::vector<std::string> members;
        for (int i = 0; i < size; ++i)
            members.push_back(fmt::format("@Layers/Layer{}", ++number));
        groups += fmt::format(R"(<Groups ConfigValue="{}" Layers="{}"/>)", layout.configValue, fmt::join(members, ","));
    }
    WriteAsset("Levels/Level2.xml", fmt::format(R"(
        <Node name="Level">
          <ScrewLevel LayerRoot="@Layers" {}>{}</ScrewLevel><Node name="Layers">{}</Node>
        </Node>)",
                                                layout.settings, groups, layers));
    // The restart replaces director and listener, so references taken before a Load are stale, and
    // a changed area or counter starts afresh. The asset is written above, before the new scene
    // asks for it.
    ++*options.seed;
    Restart();
    OpenScene();

    auto picture = std::make_shared<PsdExportData>();
    // This first entry is the initial paint and not a step; the entries behind it are the real
    // ones.
    picture->textures.push_back({.specialKey = PaintSpecialKey::InitPaint, .color = ColorIndex::DeepNavyBlue});
    for (const ColorIndex color : steps)
        picture->textures.push_back({.color = color});
    director->LoadLevel(LevelId, picture);
    Step(2);
}

void BoardFixture::Load(const Layout& layout) {
    int holes = 0;
    for (const auto& layer : layout.layers) {
        for (const Bar& bar : layer)
            holes += bar.holes;
    }
    std::vector<ColorIndex> steps;
    // Whole sets of three count and a remainder gets no step. Colours run from 1 to 19 and then
    // repeat, so the twentieth set has colour 1 again.
    for (int set = 0; set < holes / 3; ++set)
        steps.push_back(static_cast<ColorIndex>(1 + set % 19));
    Load(layout, steps);
    ASSERT_EQ(listener->loaded, 1);
}

// Loads into the scene as it stands: listener counts carry on from earlier loads, and an area set
// beforehand still applies.
void BoardFixture::LoadShipped(int levelId) {
    director->LoadLevel(levelId);
    Step(2);
    ASSERT_TRUE(director->CurrentLevel()) << "level " << levelId;
}

void BoardFixture::Tap(Vec2 worldPoint) {
    const Vec2 point = director->ScrewCamera()->WorldToScreen(worldPoint);
    // Both events are queued before the first step; the two steps then play press and release in
    // separate frames.
    Input::FeedPointerDown(point);
    Input::FeedPointerUp(point);
    Step(2);
}

void BoardFixture::Strip(int layer, int left) {
    // Ends because the listener removes the screw during the click; a listener that kept it would
    // loop here forever. The list is fetched anew in each pass since it shrinks.
    while (Layer(layer).GetRemainScrewCount() > left)
        director->OnScrewClicked(Layer(layer).GetRemainScrews().front());
}

} // namespace Testing
