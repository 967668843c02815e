// House 1 as it ships: the room before and after its chapter, and every furniture with its icon, as pictures in the
// build folder's screenshots.

#include "GameLogic/Camera/CameraStackTool.h"
#include "GameLogic/House/HouseRenderMgr.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameProto/Config/TableMgr.h"
#include "Platform/Render/Sprite.h"
#include "Support/GameLogic/UiTest.h"
#include "Support/Screenshot.h"

namespace Testing {
namespace {

// CameraGroup refers to its camera by the node's name, so "@DressCamera" and that name must change
// together.
constexpr std::string_view Home = R"(<Node name="Home">
  <Node name="CameraGroup"><CameraGroup dressCamera="@DressCamera"/>
    <Node name="DressCamera"><Camera depth="-1" background="#f0dcb8" cullingMask="25"/></Node></Node>
  <Node name="HouseRenderMgr" layer="25"><HouseRenderMgr/></Node>
</Node>)";

/// The share of pixels that differ by more than a little in any channel.
float Difference(const Bitmap& a, const Bitmap& b) {
    int differing = 0;
    // Both bitmaps are walked by the size of a, so b must be at least as large, and a must not be
    // empty.
    for (std::size_t i = 0; i < a.Pixels().size(); ++i) {
        const Rgba p = a.Pixels()[i], q = b.Pixels()[i];
        // The channel differences are added before the comparison: 16 in each of the three gives
        // 48 and does not count, 17 in each gives 51 and does. Alpha plays no part.
        differing += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 48;
    }
    return static_cast<float>(differing) / static_cast<float>(a.Pixels().size());
}

using HouseArtTest = UiTest;

TEST_F(HouseArtTest, TheRoomIsPlainlyCosierOnceItsTasksAreDone) {
    for (const auto& [name, shape] : {std::pair{"house1", Phone}, {"house1_tablet", Tablet}}) {
        Reboot(shape);
        Build(Home);
        Step();
        // The refresh comes before the house is taken by reference, as everything below works on
        // that one object.
        HouseRenderMgr::Instance()->RefreshHouseRender();
        HouseRender& house = *HouseRenderMgr::Instance()->HouseRender;
        StepSeconds(0.5f);
        const Bitmap before = Screenshot(std::string(name) + "_before", 0.25f);
        // The chapter's tasks: the rubbish and the hole go, a new sofa and window come.
        house.RemoveFurniture(EFurnitureType::Trash, false);
        house.RemoveFurniture(EFurnitureType::Hole, false);
        house.AddFurniture(1008, false, false);
        house.AddFurniture(1011, false, false);
        StepSeconds(0.5f);
        const Bitmap after = Screenshot(std::string(name) + "_after", 0.25f);
        // Of 1000 pixels at least 151 must differ, so a change of a few small pieces is not
        // enough.
        EXPECT_GT(Difference(before, after), 0.15f) << name;
    }
}

TEST_F(HouseArtTest, EveryFurnitureHasItsPictureAndItsIcon) {
    std::string cells;
    int index = 0;
    for (const DRDressFurniture& row : TableMgr::Table().TbDressFurniture().DataList()) {
        const SpritePtr icon = ResourceHelper::GetHouseAccIconSprite(row.HouseId, row.Id);
        const SpritePtr picture = Sprites::Find("house" + std::to_string(row.HouseId) + "/" + row.Skin);
        // These stop the test at the first gap, since both names are read through the pointers
        // below.
        ASSERT_TRUE(icon) << row.Id;
        ASSERT_TRUE(picture) << row.Skin;
        const int column = index % 4, line = index / 4;
        cells += fmt::format(R"(<Node pos="{} {}" size="250 250"><Image sprite="kit/cell"/>
            <Node size="230 170" pos="0 30"><Image sprite="{}" preserveAspect="true"/></Node>
            <Node size="100 100" pos="0 -75"><Image sprite="{}" preserveAspect="true"/></Node></Node>)",
                             -405 + column * 270, 700 - line * 300, picture->name, icon->name);
        ++index;
    }
    // The background comes first in the markup, ahead of the cells.
    BuildUi(fmt::format(R"(<Node anchor="stretch"><Image sprite="kit/white" color="#cdbba5"/>{}</Node>)", cells));
    Step(2);
    Screenshot("house1_furniture", 0.5f);
}

} // namespace
} // namespace Testing
