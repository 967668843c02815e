#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Render/Material.h"
#include "Platform/Scene/Component.h"

#include <map>

namespace GameConfig {
enum class ESceneType : int;
}

namespace GameLogic {

/// The one component that stands for the running game: it sends the tick once the player's data is ready, and keeps
/// shared materials and effects at hand. A second one takes the place of the first.
class GameManager final : public Component {
public:
    /// Empty until one has woken.
    static Ref<GameManager> Instance();

    // Null when the asset is missing.
    static MaterialPtr GrayMaterial();
    static MaterialPtr MapSpriteGrayMaterial();
    static MaterialPtr MapSpriteMaterial();
    static MaterialPtr ImageAdjustMaterial();
    const MaterialPtr& SpritRanderMaterial() const { return _spriteRanderMaterial; }

    /// A new, active copy of the effect template at the origin of `parent`. Empty when there is no such template.
    static Ref<Node> GetFxAndCache(const std::string& name, Ref<Node> parent);

    /// The level scene announces its root, and the main screen shows.
    void EnterMerge(Ref<Node> mapRoot);
    Ref<Node> MapRoot() const { return _mapRoot; }

    /// Told by the start-up of the first change of scene. Nothing here depends on the scene yet.
    void ChangeScene(ESceneType /*from*/, ESceneType /*to*/) {}

    void Describe(Fields& fields) override;

private:
    void OnAwake() override;
    void DataReadyHandler();

    Ref<Node> _mapRoot;
    MaterialPtr _spriteRanderMaterial;
    std::map<std::string, Ref<Node>> _fxCache;
    Timer _tick;
};

} // namespace GameLogic
