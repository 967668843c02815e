/*
 * Instantiates the UI root at the first request for the form manager and caches its component, so
 * that later calls skip the instantiation and go straight to it.
 */
#include "GameMain/GameModule.h"

#include "Platform/Core/PerRun.h"
#include "Platform/Framework/UIComponent.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Scene/Templates.h"

namespace GameMain {
namespace {

PerRun<Ref<UIComponent>> formManager;

} // namespace

UIComponent& GameModule::UI() {
    if (!*formManager) {
        const Ref<Node> root = Templates::Instantiate("Common/UIRoot");
        Scene::Keep(*root);
        *formManager = root->GetComponent<UIComponent>();
    }
    return **formManager;
}

} // namespace GameMain
