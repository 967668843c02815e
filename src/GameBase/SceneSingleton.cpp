/*
 * Makes the root node on the first request, and again if the stored reference has become empty.
 */
#include "GameBase/SceneSingleton.h"

namespace Vemtora {
namespace {

PerRun<Ref<Node>> root;

} // namespace

Ref<Node> SingletonRoot() {
    if (!*root) {
        *root = Node::Create("Singletons");
        Scene::Keep(**root);
    }
    return *root;
}

} // namespace Vemtora
