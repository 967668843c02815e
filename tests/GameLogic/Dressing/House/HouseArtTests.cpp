// The houses as they ship: each room before and after its chapter, and every furniture with its icon, as pictures in
// the build folder's screenshots.

#include "GameBase/EnumNames.h"
#include "GameBase/StringUtils.h"
#include "GameLogic/Camera/CameraStackTool.h"
#include "GameLogic/Dressing/House/HouseRenderMgr.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameProto/Config/TableMgr.h"
#include "Platform/Render/Sprite.h"
#include "Support/GameLogic/UiTest.h"
#include "Support/Screenshot.h"

#include <map>
#include <vector>

namespace Testing {
namespace {

constexpr std::string_view Home = R"(<Node name="Home">
  <Node name="CameraGroup"><CameraGroup dressCamera="@DressCamera"/>
    <Node name="DressCamera"><Camera depth="-1" background="#f0dcb8" cullingMask="25"/></Node></Node>
  <Node name="HouseRenderMgr" layer="25"><HouseRenderMgr/></Node>
</Node>)";

/// The share of pixels that differ by more than a little in any channel.
float Difference(const Bitmap& a, const Bitmap& b) {
    int differing = 0;
    for (std::size_t i = 0; i < a.Pixels().size(); ++i) {
        const Rgba p = a.Pixels()[i], q = b.Pixels()[i];
        differing += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 48;
    }
    return static_cast<float>(differing) / static_cast<float>(a.Pixels().size());
}

using HouseArtTest = UiTest;

/// What a house's chapter clears away and brings in.
struct Renovation {
    int chapter = 0;
    std::vector<EFurnitureType> cleared;
    std::vector<int> brought;
};

TEST_F(HouseArtTest, TheRoomIsPlainlyCosierOnceItsTasksAreDone) {
    using enum EFurnitureType;
    const std::map<std::string, Renovation> houses = {
        {"house1", {1, {Trash, Hole}, {1008, 1011}}},
        {"house2", {2, {Trash, Hole}, {2010, 2013, 2015, 2017, 2019, 2021, 2022}}},
        {"house3", {4, {Trash, Hole}, {3011, 3013, 3015, 3017, 3019, 3021, 3023, 3025}}},
    };
    for (const auto& [house, renovation] : houses)
        for (const auto& [suffix, shape] : {std::pair{"", Phone}, {"_tablet", Tablet}}) {
            const std::string name = house + suffix;
            Reboot(shape);
            Build(Home);
            Step();
            HouseRenderMgr::Instance()->ShowRenderHouse(renovation.chapter);
            HouseRender& render = *HouseRenderMgr::Instance()->HouseRender;
            StepSeconds(0.5f);
            const Bitmap before = Screenshot(name + "_before", 0.25f);
            for (const EFurnitureType type : renovation.cleared)
                render.RemoveFurniture(type, false);
            for (const int id : renovation.brought)
                render.AddFurniture(id, false, false);
            StepSeconds(0.5f);
            const Bitmap after = Screenshot(name + "_after", 0.25f);
            EXPECT_GT(Difference(before, after), 0.15f) << name;
        }
}

TEST_F(HouseArtTest, EveryFurnitureHasItsPictureAndItsIcon) {
    std::map<int, std::string> cells;
    std::map<int, int> counts;
    for (const DRDressFurniture& row : TableMgr::Table().TbDressFurniture().DataList()) {
        const SpritePtr icon = ResourceHelper::GetHouseAccIconSprite(row.HouseId, row.Id);
        const SpritePtr picture = Sprites::Find("house" + std::to_string(row.HouseId) + "/" + row.Skin);
        ASSERT_TRUE(icon) << row.Id;
        ASSERT_TRUE(picture) << row.Skin;
        const int index = counts[row.HouseId]++;
        const int column = index % 4, line = index / 4;
        cells[row.HouseId] += fmt::format(R"(<Node pos="{} {}" size="250 250"><Image sprite="kit/cell"/>
            <Node size="230 170" pos="0 30"><Image sprite="{}" preserveAspect="true"/></Node>
            <Node size="100 100" pos="0 -75"><Image sprite="{}" preserveAspect="true"/></Node></Node>)",
                                          -405 + column * 270, 800 - line * 280, picture->name, icon->name);
    }
    // One sheet a house, each of seven rows at most.
    for (const auto& [house, sheet] : cells) {
        EXPECT_LE(counts[house], 28) << "house " << house << " no longer fits its sheet";
        Reboot();
        BuildUi(fmt::format(R"(<Node anchor="stretch"><Image sprite="kit/white" color="#cdbba5"/>{}</Node>)", sheet));
        Step(2);
        Screenshot(fmt::format("house{}_furniture", house), 0.5f);
    }
}

// A marker over the house names the kind of thing to choose there, whichever of its choices is placed: drawn in the
// wood's one warm tone, it wears none of the colours that tell one choice from another (a teal sofa, berry curtains).
TEST_F(HouseArtTest, AMarkerNamesItsKindInNoChoicesColours) {
    using enum EFurnitureType;
    for (const EFurnitureType type : {Sofa, Window, Fireplace, Table, Cabinet, Chandelier, Carpet, Decoration}) {
        const std::string name = ToLower(std::string(EnumName(type)));
        const SpritePtr sprite = ResourceHelper::GetHouseAccessoryTypeSprite(name);
        ASSERT_TRUE(sprite) << name;
        int opaque = 0, coloured = 0;
        for (const Rgba pixel : sprite->Pixels().Pixels()) {
            if (pixel.a < 200)
                continue;
            ++opaque;
            coloured += pixel.g > pixel.r + 6 || pixel.b > pixel.g + 6;
        }
        EXPECT_GT(opaque, 400) << name;
        EXPECT_EQ(coloured, 0) << name << ": " << coloured << " of " << opaque << " pixels";
    }
}

} // namespace
} // namespace Testing
