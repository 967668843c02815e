/*
 * Shows one level's picture in a large form, from a saved snapshot or stitched on a grid. Opening
 * copies the caller's data into per-opening state, fills in the texts, and then picks one of the
 * two picture nodes to be active. `PaintFunc` reads the level from that state, so it needs the
 * copy made first. Closing empties both pictures.
 */
#include "GameLogic/Collection/Gallery/UIGalleryShow.h"

#include "GameLogic/Screw/PsdExportData.h"
#include "GameLogic/Screw/Rope/PaintGrid.h"
#include "GameLogic/Screw/Rope/RopeCommon.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbScrewLevel.h"
#include "GameProto/Network/GameData.h"
#include "Platform/Core/Log.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Layout.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {

void UIGalleryShow::Describe(Fields& fields) {
    UGuiForm::Describe(fields);
    fields("closeBtn", _closeBtn)("dotRoot", _dotRoot)("userName", _userName)("completeData", _completeData);
    fields("layoutGroup", _layoutGroup)("paintRaw", _paintRaw);
    fields.Method("OnClickCloseBtn", this, &UIGalleryShow::OnClickCloseBtn);
}

void UIGalleryShow::OnInit(const UserData& userData) {
    UGuiForm::OnInit(userData);
    if (_closeBtn)
        _closeBtn->onClick.Connect(this, [this] { OnClickCloseBtn(); });
}

void UIGalleryShow::OnOpen(const UserData& userData) {
    UGuiForm::OnOpen(userData);
    const auto* data = DataAs<Data>(userData);
    // Without data there is no level to show, so the form closes itself before any field is
    // filled.
    if (!data) {
        Close();
        return;
    }
    *_data = *data;
    const auto player = GameData::Instance().GetPlayerInfo();
    const std::string name = player ? player->name() : std::string();
    if (_userName) {
        // The name's parent is switched, so what surrounds the name hides with it. If that parent
        // is `_layoutGroup` itself, it stays on, since hiding it would take the whole group away.
        _userName->SetText(name);
        // A player who has not named herself has no "stitched by" line.
        if (const Ref<Node> line = _userName->GetNode().Parent(); line && line != _layoutGroup)
            line->SetActive(!name.empty());
    }
    if (_completeData)
        _completeData->SetText(_data->dataStr);
    // Runs after the texts and the name's line are set, because their sizes and visibility decide
    // the layout.
    if (_layoutGroup)
        LayoutRebuilder::ForceRebuildLayoutImmediate(*_layoutGroup);

    const TexturePtr snapshot = RopeCommon::GetPaintSnapshot(_data->level);
    if (_paintRaw) {
        _paintRaw->GetNode().SetActive(snapshot != nullptr);
        _paintRaw->SetTexture(snapshot);
    }
    if (_dotRoot) {
        _dotRoot->SetActive(snapshot == nullptr);
        if (!snapshot) {
            // Blanks the grid first: `PaintFunc` can give up without drawing, and the grid would
            // then still show whatever it held.
            ClearPaint();
            PaintFunc();
        }
    }
}

void UIGalleryShow::OnClose(bool isShutdown, const UserData& userData) {
    UGuiForm::OnClose(isShutdown, userData);
    // Neither picture is kept once the form is closed.
    if (_paintRaw)
        _paintRaw->SetTexture(nullptr);
    ClearPaint();
}

void UIGalleryShow::ClearPaint() {
    RopeCommon::ClearPaint(_dotRoot);
}

bool UIGalleryShow::PaintFunc() {
    const Ref<PaintGrid> grid = _dotRoot ? _dotRoot->GetComponent<PaintGrid>() : nullptr;
    const DRScrewLevel* row = TableMgr::Table().TbScrewLevel().GetOrDefault(_data->level);
    if (!grid || !row)
        return false;
    // A pattern that fails to load or stitch is logged and reported as false; `OnOpen` ignores the
    // result, so the form stays open with its texts.
    try {
        grid->Show(Embroidery::Finished(*PsdExportData::Load(row->PaintName)));
        return true;
    } catch (const std::exception& error) {
        Log::Debug("The picture of level {} was not stitched: {}", _data->level, error.what());
        return false;
    }
}

void UIGalleryShow::OnClickCloseBtn() {
    SoundHelper::PlayIconClick();
    Close();
}

REGISTER_COMPONENT(UIGalleryShow);

} // namespace GameLogic
