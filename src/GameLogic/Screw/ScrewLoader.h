#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Scene/Component.h"
#include "Platform/Scene/Templates.h"

namespace GameLogic {

/// Holds the puzzle's scene: either the full level or the small one of the opening story. Making one destroys the
/// other.
class ScrewLoader : public Component {
public:
    /// Empty before the game's scene is loaded.
    static Ref<ScrewLoader> Instance();

    /// Plays an intro level; `action` runs at its end.
    void InitMini(int level, std::function<void()> action);
    /// Has the full level stand ready, unseen until it is started, and then runs `action`.
    void InitScrew(const std::function<void()>& action = {});
    void OnCleanScrew();
    void OnCleanMini();
    bool HasMini() const { return static_cast<bool>(_miniObjInst); }
    /// Those of the full level's scene, to be decoded ahead.
    std::vector<std::string> ScrewSceneSprites() const { return Templates::SpritesOf(_screwSceneObj.name); }

    /// Fields: miniSceneObj, screwSceneObj.
    void Describe(Fields& fields) override;

protected:
    void OnAwake() override;

private:
    TemplateRef _miniSceneObj;
    TemplateRef _screwSceneObj;
    Ref<Node> _miniObjInst;
    Ref<Node> _screwObjInst;
};

} // namespace GameLogic
