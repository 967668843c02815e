/*
 * Starts the full game and steps it until either the player's data is ready or the failure box is
 * up. `MakeSave` builds on such a launch, sets the balance and ends the run.
 */
#include "Support/GameLogic/SavedGameTest.h"

#include "GameLogic/Archieve/LocalSave.h"
#include "GameLogic/LocalServer/LocalStorageManager.h"
#include "GameLogic/Procedure/GameEntry.h"
#include "GameProto/Network/GameData.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Storage/KeyValueStore.h"

namespace Testing {

using namespace GameLogic;

bool SavedGameTest::Launch() {
    Restart();
    Preferences().SetBool("TermsAccepted", true);
    GameEntry::Start();
    // If neither appears in time, the test fails here and the launch counts as unsuccessful.
    EXPECT_TRUE(StepUntil([] { return GameData::Instance().DataIsReady() || Scene::Find("UILoadTip"); }));
    return GameData::Instance().DataIsReady();
}

void SavedGameTest::MakeSave() {
    ASSERT_TRUE(Launch());
    auto& server = LocalStorage::LocalStorageManager::Instance();
    PlayerCounter gift;
    // Adds only the difference: from 1000 coins the gift is 11345, which makes 12345.
    gift.set_coin(Coins - CoinsNow());
    ASSERT_TRUE(server.Transact([&] { server.AddCounter(gift, UsageType{}); }));
    LocalSave::SetMustGuideFinishMark();
    engine.reset();
}

int SavedGameTest::CoinsNow() {
    return GameData::Instance().GetPlayerInfo()->counter().coin();
}

} // namespace Testing
