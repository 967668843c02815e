/*
 * Boots the tables and UI for a test and gathers sprite names from two sides: those that active
 * nodes show, and those that a form's template and tables name. Both come back as sets, so a test
 * can compare them directly.
 */
#include "Support/GameLogic/UiTest.h"

#include "GameMain/GameModule.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbDRUIForm.h"
#include "Platform/Framework/UIComponent.h"
#include "Platform/Render/Camera.h"
#include "Platform/Scene/Templates.h"
#include "Platform/Ui/Image.h"

namespace Testing {

void UiTest::Boot() {
    TableMgr::Init();
    GameModule::UI();
}

void UiTest::Reboot(Vec2 screenShape) {
    Restart();
    // The shape is set between the restart and the boot, so that the UI is set up on a screen that
    // already has it.
    Screen::SetShape(static_cast<int>(screenShape.x), static_cast<int>(screenShape.y));
    Boot();
}

Ref<Node> UiTest::BuildUi(std::string_view xml) {
    return Build(xml, GameModule::UI().InstanceRoot());
}

std::set<std::string> UiTest::ShownSprites(const Node& root) {
    std::set<std::string> sprites;
    if (!root.ActiveInHierarchy())
        return sprites;
    // A disabled image hides just its own sprite, and its children are still searched; an inactive
    // node ends the search of its whole branch.
    if (const Ref<Image> image = root.GetComponent<Image>(); image && image->IsActiveAndEnabled())
        if (const SpritePtr& sprite = image->Sprite(); sprite && !sprite->name.empty())
            sprites.insert(sprite->name);
    for (const auto& child : root.ChildList())
        sprites.merge(ShownSprites(*child));
    return sprites;
}

std::set<std::string> UiTest::SpritesNamedAhead(EUIFormType type) {
    const DRUIForm* row = UIExtension::FindRow(type);
    if (!row)
        return {};
    std::set<std::string> sprites;
    for (std::string& name : Templates::SpritesOf(row->AssetName, Templates::Named::Follow))
        sprites.insert(std::move(name));
    for (std::string& name : UIExtension::TableSprites(type))
        sprites.insert(std::move(name));
    return sprites;
}

} // namespace Testing
