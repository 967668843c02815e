// The real game's home: the chapter's house and its character, what the save holds of them, and their absence in a
// level.

#include "GameLogic/Camera/CameraHelper.h"
#include "GameLogic/Camera/CameraStackTool.h"
#include "GameLogic/Dressing/House/HouseDataHelper.h"
#include "GameLogic/Dressing/House/HouseRenderMgr.h"
#include "GameLogic/Dressing/Human/HumanDataHelper.h"
#include "GameLogic/Dressing/Human/HumanRenderMgr.h"
#include "GameLogic/Manager/GameFuncMgr.h"
#include "GameLogic/Manager/SceneTransition.h"
#include "GameLogic/Procedure/GameEntry.h"
#include "GameLogic/Procedure/SceneProcedures.h"
#include "GameLogic/Screw/ScrewSceneManager.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbSound.h"
#include "Platform/Framework/Procedure.h"
#include "Platform/Render/Camera.h"
#include "Platform/Scene/Scene.h"
#include "Support/GameProto/NetworkTest.h"

#include <gmock/gmock.h>

namespace Testing {
namespace {

using namespace GameLogic;

// An ASSERT inside a helper leaves that helper and not the test, so a failed wait in StartToHome
// lets the test body run on. That is why the tests check House() again before they use it.
class HouseHomeTest : public NetworkTest {
protected:
    // Waits for the node at the path to exist, with 20 as the limit of the wait, then runs another
    // half second before the caller taps it. The path is printed when the wait fails.
    void AwaitNode(std::string_view path) {
        ASSERT_TRUE(StepUntil([path] { return static_cast<bool>(Scene::Find(path)); }, 20)) << path;
        StepSeconds(0.5f);
    }

    /// From the start of a run to home at rest.
    void StartToHome(bool first) {
        // A first run meets the welcome, so Accept and then Play must be tapped. With first true
        // on a later run, the wait for Accept would fail, since home comes up without it.
        GameEntry::Start();
        if (first) {
            AwaitNode("Accept");
            Tap("Accept");
            AwaitNode("Loading/Play");
            GameFuncMgr::FinishNewUserGuide();
            Tap("Loading/Play");
        }
        // A player who has been through the welcome goes home by themselves.
        ASSERT_TRUE(StepUntil(IsAtHome));
        StepSeconds(1);
    }

    static bool IsAtHome() { return static_cast<bool>(ProcedureMachine::Instance().Current<ProcedureDressUpScene>()); }
    // Reads the manager's reference afresh on each call, because a restart, a level or another
    // chapter changes what it refers to. It is empty while no house is shown.
    static Ref<HouseRender> House() { return HouseRenderMgr::Instance()->HouseRender; }

    /// What the character at home wears, in the order she put it on.
    static std::vector<int> Worn() {
        // The ids keep the order in which ForEach visits them, which matters where the result is
        // compared whole with the model's DefaultSkins.
        std::vector<int> ids;
        HumanRenderMgr::Instance()->HumanRender()->Accessories().ForEach(
            [&](EHumanAccessoryType, int id) { ids.push_back(id); });
        return ids;
    }
};

TEST_F(HouseHomeTest, HomeShowsTheSavedHouseAndCharacterWhichGoForALevelAndComeBack) {
    StartToHome(true);
    ASSERT_TRUE(House());
    EXPECT_EQ(House()->houseId, 1);
    EXPECT_EQ(House()->GetFurniture(EFurnitureType::Sofa), 1003) << "the old sofa, by default";
    // Furniture and accessory ids are separate numberings: 1001 is the rubbish here and the jumper
    // among the accessories below.
    EXPECT_EQ(House()->GetFurniture(EFurnitureType::Trash), 1001);
    const Ref<HumanRenderMgr> human = HumanRenderMgr::Instance();
    ASSERT_TRUE(human && human->HumanRender());
    EXPECT_NEAR(human->renderRoot->Position().x, House()->RolePoint->Position().x, 1e-4f);
    EXPECT_TRUE(human->renderRoot->ActiveInHierarchy()) << "she is seen from the start";
    EXPECT_EQ(Worn(), TableMgr::Table().TbHumanModel().GetOrDefault(1)->DefaultSkins);

    // A new sofa, and the rubbish gone, as tasks would leave them; a cardigan over her jumper, and a basket.
    HouseDataHelper::AddAcc(1, 1008);
    StepSeconds(0.5f);
    HouseDataHelper::RemoveAcc(1, EFurnitureType::Trash);
    HumanDataHelper::AddAcc(1, 1002);
    HumanDataHelper::AddAcc(1, 1011);
    // The changes get half a second before the restart, after which home has to be rebuilt from
    // what was saved.
    StepSeconds(0.5f);
    Restart();
    StartToHome(false);
    ASSERT_TRUE(House());
    // The new sofa has taken the old one's place, as a type holds one furniture. The removed
    // rubbish reads as 0, and the window, which no change touched, keeps 1004.
    EXPECT_EQ(House()->GetFurniture(EFurnitureType::Sofa), 1008);
    EXPECT_EQ(House()->GetFurniture(EFurnitureType::Trash), 0);
    EXPECT_EQ(House()->GetFurniture(EFurnitureType::Window), 1004);
    ASSERT_TRUE(HumanRenderMgr::Instance()->HumanRender());
    const std::vector<int> worn = Worn();
    // The rest of her clothes may stay on, so the check asks for the two new ids among the others
    // and not for an exact list.
    EXPECT_THAT(worn, testing::IsSupersetOf({1002, 1011}));
    EXPECT_THAT(worn, testing::Not(testing::Contains(1001))) << "the cardigan took the jumper's place";
    EXPECT_TRUE(HumanRenderMgr::Instance()->renderRoot->ActiveInHierarchy());

    SceneTransition::SwitchMapScene();
    ASSERT_TRUE(StepUntil([] { return static_cast<bool>(ScrewSceneManager::Instance()); }));
    StepSeconds(2);
    // The house and the character are gone in a level, yet both managers remain and can be asked;
    // the house manager's node is merely switched off.
    EXPECT_FALSE(House());
    EXPECT_FALSE(HouseRenderMgr::Instance()->GetNode().ActiveSelf());
    EXPECT_FALSE(HumanRenderMgr::Instance()->HumanRender());

    SceneTransition::SwitchDressUpScene();
    ASSERT_TRUE(StepUntil(IsAtHome, 30));
    StepSeconds(1);
    ASSERT_TRUE(House());
    // The house is made anew on the return, so the sofa must again come from the save.
    EXPECT_EQ(House()->GetFurniture(EFurnitureType::Sofa), 1008);
    EXPECT_TRUE(HumanRenderMgr::Instance()->HumanRender());
}

TEST_F(HouseHomeTest, AMendedWindowLetsInTheBirdsWhoseSongLoopsUntilTheWindowGoes) {
    StartToHome(true);
    ASSERT_TRUE(House());
    EXPECT_TRUE(House()->Sounds().empty()) << "the boarded window keeps the garden out";
    // Added without animation, so the sounds can be checked at once with no frame run in between.
    ASSERT_TRUE(House()->AddFurniture(1011, false, false));
    ASSERT_TRUE(House()->Sounds().contains("audio_house_birds"));
    const DRSound* song =
        TableMgr::Table().TbSound().FindFirst([](const DRSound& row) { return row.AssetKey == "audio_house_birds"; });
    ASSERT_TRUE(song);
    EXPECT_TRUE(song->Loop);
    ASSERT_TRUE(House()->AddFurniture(1012, false, false));
    // One window replaces another with the same song. The count must stay 1; were the old window's
    // share not given back it would be 2, and the song would outlive the change to 1004.
    EXPECT_EQ(House()->Sounds().at("audio_house_birds").second, 1);
    ASSERT_TRUE(House()->AddFurniture(1004, false, false));
    EXPECT_TRUE(House()->Sounds().empty());
}

TEST_F(HouseHomeTest, AChapterWithoutARoomShowsItsPictureWithTheCharacterInTheMiddle) {
    StartToHome(true);
    const Ref<HumanRenderMgr> human = HumanRenderMgr::Instance();
    HouseRenderMgr& manager = *HouseRenderMgr::Instance();
    manager.ShowRenderHouse(2);
    ASSERT_TRUE(House());
    EXPECT_EQ(House()->houseId, 2);
    EXPECT_NEAR(human->renderRoot->Position().x, House()->RolePoint->Position().x, 1e-4f);
    // The comparison with RolePoint would also hold if both lay at 0, so this shows that she has
    // really moved from the middle.
    EXPECT_LT(human->renderRoot->Position().x, -1) << "the kitchen has her on its left";

    manager.ShowRenderHouse(3);
    Step();
    // Chapter 3 has no house, hence no RolePoint to stand her on; she goes to x 0 in front of the
    // picture.
    EXPECT_FALSE(House());
    EXPECT_EQ(manager.ImagePath(), "chapter3/fair");
    EXPECT_TRUE(manager.bgCanvas->GetNode().ActiveSelf());
    EXPECT_NEAR(human->renderRoot->Position().x, 0, 1e-4f);

    manager.ShowRenderHouse(1);
    ASSERT_TRUE(House());
    EXPECT_FALSE(manager.bgCanvas->GetNode().ActiveSelf());
    EXPECT_NEAR(human->renderRoot->Position().x, House()->RolePoint->Position().x, 1e-4f);
}

TEST_F(HouseHomeTest, TheCharacterStandsWholeOnTheScreenAboveThePlayButtonOnEveryShape) {
    // Her hair and hands reach this far either side of her middle, in world units at full size.
    constexpr float HalfWidth = 1.9f;
    bool first = true;
    for (const Vec2 shape : {Vec2(1080, 1920), Vec2(1080, 2400), Vec2(1536, 2048)}) {
        // The shape is set between the restart and the start, so home is laid out for it from its
        // first frame.
        Restart();
        Screen::SetShape(shape.x, shape.y);
        // std::exchange hands over true once and leaves false behind, so the welcome is gone
        // through in the first round alone.
        StartToHome(std::exchange(first, false));
        const Rect view = CameraGroup::Instance()->dressCamera->ViewBounds();
        const HumanRenderMgr& human = *HumanRenderMgr::Instance();
        ASSERT_TRUE(human.HumanRender());
        const float middle = human.renderRoot->Position().x;
        // The reach shrinks and grows with her: at a scale of 0.8 it would be 1.52 units either
        // side.
        const float halfWidth = HalfWidth * human.renderRoot->LocalScale().x;
        EXPECT_GE(middle - halfWidth, view.min.x) << shape.x << "x" << shape.y;
        EXPECT_LE(middle + halfWidth, view.max.x) << shape.x << "x" << shape.y;

        // Her feet and the button are seen through different cameras, so both are turned into
        // screen points before their heights are compared. Screen y grows upwards, so the greater
        // value is the higher one.
        const Vec2 feet = CameraHelper::GetScreenPosition_3D(human.HumanRender()->Foot->Position());
        const Ref<Node> badge = Scene::Find("Button_Play/Normal");
        ASSERT_TRUE(badge);
        const Rect rect = badge->WorldRect();
        const Vec2 playTop = CameraHelper::LocalToScreen_2D(*badge, {rect.Center().x, rect.max.y});
        EXPECT_GT(feet.y, playTop.y) << shape.x << "x" << shape.y;
    }
}

} // namespace
} // namespace Testing
