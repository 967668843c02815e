#include "Support/GameLogic/UiTest.h"

#include "GameMain/GameModule.h"
#include "GameProto/Config/TableMgr.h"
#include "Platform/Framework/UIComponent.h"
#include "Platform/Render/Camera.h"

namespace Testing {

void UiTest::Boot() {
    TableMgr::Init();
    GameModule::UI();
}

void UiTest::Reboot(Vec2 screenShape) {
    Restart();
    Screen::SetShape(static_cast<int>(screenShape.x), static_cast<int>(screenShape.y));
    Boot();
}

Ref<Node> UiTest::BuildUi(std::string_view xml) {
    return Build(xml, GameModule::UI().InstanceRoot());
}

} // namespace Testing
