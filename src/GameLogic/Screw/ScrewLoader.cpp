/*
 * Switches between two scenes made from templates, clearing one before it makes or reuses the
 * other. The scene copies are the only state, and whether they are set decides if a new one is
 * made.
 */
#include "GameLogic/Screw/ScrewLoader.h"

#include "GameLogic/Screw/ScrewMiniScene.h"
#include "Platform/Core/PerRun.h"

namespace GameLogic {
namespace {

PerRun<Ref<ScrewLoader>> instance;

} // namespace

REGISTER_COMPONENT(ScrewLoader);

Ref<ScrewLoader> ScrewLoader::Instance() {
    return *instance;
}

void ScrewLoader::Describe(Fields& fields) {
    fields("miniSceneObj", _miniSceneObj)("screwSceneObj", _screwSceneObj);
}

void ScrewLoader::OnAwake() {
    // The first loader to wake keeps the place; a later one does not replace it.
    if (!*instance)
        *instance = this;
}

void ScrewLoader::InitMini(int level, std::function<void()> action) {
    OnCleanScrew();
    if (!_miniObjInst)
        _miniObjInst = _miniSceneObj.Instantiate(GetNode());
    // Runs for a reused copy too, so the next intro level loads into the same scene.
    _miniObjInst->GetComponent<ScrewMiniScene>()->LoadLevel(level, std::move(action));
}

void ScrewLoader::InitScrew(const std::function<void()>& action) {
    OnCleanMini();
    if (!_screwObjInst)
        _screwObjInst = _screwSceneObj.Instantiate(GetNode());
    if (action)
        action();
}

// Both go at once, so that the copy made next finds the board's and the manager's places free.

void ScrewLoader::OnCleanScrew() {
    // The member is not reset here; InitScrew counts on it reading as empty once the node is
    // destroyed.
    if (_screwObjInst)
        _screwObjInst->DestroyImmediate();
}

void ScrewLoader::OnCleanMini() {
    if (!_miniObjInst)
        return;
    // Must precede the destruction, which takes the component along with its node.
    _miniObjInst->GetComponent<ScrewMiniScene>()->OnClean();
    _miniObjInst->DestroyImmediate();
}

} // namespace GameLogic
