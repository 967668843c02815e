#pragma once

#include "GameLogic/Screw/BoardItem.h"
#include "GameLogic/Screw/InputController.h"
#include "GameLogic/Screw/LevelDirector.h"
#include "GameLogic/Screw/ScrewLevel.h"
#include "Support/TestEngine.h"

namespace Testing {

using namespace GameLogic;

/// Stands where the level flow would: takes every screw at once, and counts what it hears.
class BoardListener : public Component, public ILevelListener {
public:
    bool OnScrewClicked(Ref<ScrewItem> screw, std::function<void()>, std::function<void()> removeAction) override;
    void OnBoardClicked(Ref<BoardItem> board, const std::vector<HammerScrewInfo>& screws) override;
    std::vector<ColorIndex> GetCurrentBoxColors() override;
    std::vector<BoxScrewInfo> GetCurrentBoxScrewInfo() override { return orders; }
    Rect GetScrewAreaRect() override { return area; }
    void OnScrewFinished() override { ++finished; }
    void OnLevelInitCompleted() override { ++loaded; }
    void OnLevelLoadFailed() override { ++failed; }

    Rect area = Rect::FromCenter({0, 0}, {9.8f, 8.4f});
    std::vector<BoxScrewInfo> orders;
    ScrewList taken;
    std::vector<std::pair<Ref<BoardItem>, std::size_t>> hammered;
    int loaded = 0, failed = 0, finished = 0;
};

/// The board alone, under a camera.
class BoardFixture : public EngineTest {
protected:
    /// A bar one unit high with its holes in a row, one unit apart.
    struct Bar {
        int holes = 3;
        Vec2 position{0};
        float rotation = 0;
    };

    struct Layout {
        /// Top first; layer i is named "Layer" and i + 1, and stands in the template in reverse order.
        std::vector<std::vector<Bar>> layers;
        /// The number of layers of each group; one each when empty.
        std::vector<int> groups = {};
        /// Attributes of the `ScrewLevel`.
        std::string settings = "";
        int configValue = 0;
    };

    /// The id under which a `Layout` is played.
    static constexpr int LevelId = 2;

    BoardFixture() { OpenScene(); }

    /// One bar for each count, a layer each, none covering another.
    static std::vector<std::vector<Bar>> Rows(const std::vector<int>& holeCounts);

    /// Restarts the run with this level; its picture has one real step for each of `steps`.
    void Load(const Layout& layout, const std::vector<ColorIndex>& steps);
    /// With a step of another colour for every set.
    void Load(const Layout& layout);
    void LoadShipped(int levelId);

    /// Presses, and releases in the next frame.
    void Tap(Vec2 worldPoint);
    void Tap(Ref<ScrewItem> screw) { Tap(screw->GetNode().Position()); }
    /// Takes screws without a tap, the layer's first ones, until `left` remain.
    void Strip(int layer, int left = 0);

    ScrewLevel& Level() const { return *director->CurrentLevel(); }
    ScrewLayer& Layer(int index) const { return *Level().GetScrewLayers().at(index); }
    Ref<BoardItem> Board(int layer, int index = 0) const { return Layer(layer).BoardItems().at(index); }
    Ref<ScrewItem> Screw(int layer, int index) const { return Layer(layer).Screws().at(index); }

    /// The bare board under its camera, in the run as it stands.
    void OpenScene();

    Ref<LevelDirector> director;
    Ref<BoardListener> listener;
};

} // namespace Testing
