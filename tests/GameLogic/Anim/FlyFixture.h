/*
 * Builds a small home screen with a top bar of counters, a play button and a Source node, and
 * keeps it in targets for the tests that derive from it. The constructor runs BuildTargets once.
 */
#pragma once

#include "GameLogic/Manager/SceneTransition.h"
#include "Support/GameLogic/UiTest.h"

namespace Testing {

/// Home, with only the places that rewards fly to.
class FlyTest : public UiTest {
protected:
    FlyTest() { BuildTargets(); }

    // Called again by tests after a Reboot, so that targets refers to a tree in the new run.
    void BuildTargets() {
        SceneTransition::SetCurSelectSceneType(ESceneType::DressUpScene);
        targets = BuildUi(R"(
            <Node name="Home" anchor="stretch">
              <Image sprite="backdrop/home"/>
              <Node name="UIMainTopBar" anchor="top" pos="0 -90">
                <Node use="Home/Counter" kind="Live" icon="atlas_ic_coins/icon_live" pos="-280 0"/>
                <Node use="Home/Counter" kind="Coin"><Button/></Node>
                <Node use="Home/Counter" kind="Diamond" icon="atlas_ic_coins/icon_diamond" pos="280 0"/>
              </Node>
              <Node name="BottomArea" anchor="bottom" pos="0 200">
                <Node name="Buttons"><Node name="Play"><Node name="Button_Play" use="Kit/GreenButton"/></Node></Node>
              </Node>
              <Node name="Source" pos="-200 -100"/>
            </Node>)");
        Step();
    }

    // Goods id whose sprite is named after the id itself.
    static constexpr int Hammer = 100301;
    Ref<Node> targets;
};

} // namespace Testing
