/*
 * Shades the level for a tool's lesson: `TryGuideTool` hands the scene a callback that shows the
 * shade and the hint, and the event of a pressed tool button hides them again.
 */
#include "GameLogic/Screw/Guide/ScrewLevelGuide.h"

#include "GameLogic/Screw/ScrewSceneManager.h"
#include "GameMain/Constant.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbLevelAdvance.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {

REGISTER_COMPONENT(ScrewLevelGuide);

void ScrewLevelGuide::Describe(Fields& fields) {
    fields("contentRect", _contentRect)("guideTxt", _guideTxt);
    fields.Method("Beckon", this, &ScrewLevelGuide::Beckon);
}

void ScrewLevelGuide::OnAwake() {
    GameEvent::AddEventListener(Events::ScrewClickToolBtnEvent, this, [this] { ShowGuideMask(false); });
}

void ScrewLevelGuide::ShowGuideMask(bool isShow, const std::string& lanKey) {
    GetNode().SetActive(isShow);
    if (!isShow)
        return;
    // Set at each showing, so a call without a key also removes the panel of an earlier hint.
    _contentRect->SetActive(!lanKey.empty());
    if (!lanKey.empty())
        _guideTxt->SetKey(lanKey);
}

void ScrewLevelGuide::Beckon() {
    if (const Ref<ScrewSceneManager> scene = ScrewSceneManager::Instance())
        scene->BeckonGuideFinger();
}

void ScrewLevelGuide::TryGuideTool(int advanceId) {
    const DRLevelAdvance& row = TableMgr::Table().TbLevelAdvance().Get(advanceId);
    // Only the first of the goods is looked at; an id below 1 counts as none.
    if (row.Goods.empty() || row.Goods.front().Id < 1)
        return;
    // The text key is copied into the callback, which therefore does not depend on `row`.
    ScrewSceneManager::Instance()->SetToolBtnById(row.Goods.front().Id,
                                                  [this, key = row.GuideTxt] { ShowGuideMask(true, key); });
}

} // namespace GameLogic
