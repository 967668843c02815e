/*
 * Ties the entries laid out in the scene to the rows of the function table by node name, then
 * settles which of them show. RefreshAll does this in full, on opening and again on the events and
 * server replies that OnOpen subscribes to. Between those, OnUpdate polls just the red points.
 * OnClose disposes of the entries but keeps the list, so the next opening binds the same nodes
 * again.
 */
#include "GameLogic/Home/UIMainBottomTab.h"

#include "GameBase/EnumNames.h"
#include "GameBase/GameEvent.h"
#include "GameLogic/Home/GameFuncEntry.h"
#include "GameLogic/Manager/GameFuncMgr.h"
#include "GameMain/Constant.h"
#include "GameProto/GenConfig/TbGameFunc.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Ui/Canvas.h"

namespace GameLogic {

void UIMainBottomTab::Describe(Fields& fields) {
    fields("items", _items)("canvasGroup", _canvasGroup);
}

void UIMainBottomTab::OnOpen(const UserData&) {
    for (const DRGameFunc* row : GameFuncMgr::GetBottomFuncList()) {
        for (const Ref<GameFuncEntryBase>& item : _items) {
            // The node's name must equal the enum name letter for letter, or the entry gets no
            // data here.
            if (item && item->GetNode().Name() == EnumName(row->Id))
                item->SetDataProvider(*row);
        }
    }
    RefreshAll();
    const auto refresh = [this] { RefreshAll(); };
    GameEvent::AddEventListener(Events::UIMainFuncRefreshAllEntry, Opening(), refresh);
    GameEvent::AddEventListener(Events::GameLanguageChangeNotify, Opening(), refresh);
    RefreshOn<S2C_ScrewInfo>(CMD_ScrewInfo, refresh);
    RefreshOn<S2C_LevelUpdate>(CMD_LevelUpdate, refresh);
    // Claims change the red points while the main screen lies under their forms.
    RefreshOn<S2C_GalleryUpdate>(CMD_GalleryUpdate, refresh);
    RefreshOn<S2C_CollectionUpdate>(CMD_CollectionUpdate, refresh);
    RefreshOn<S2C_CollectionInfo>(CMD_CollectionInfo, refresh);
    if (_canvasGroup)
        HideDuringMustGuide({_canvasGroup});
}

void UIMainBottomTab::OnClose(bool, const UserData&) {
    for (const Ref<GameFuncEntryBase>& item : _items) {
        if (item)
            item->Dispose();
    }
}

void UIMainBottomTab::OnUpdate(float elapseSeconds, float) {
    // The time is not reset on opening, so the first poll can come sooner than a full interval.
    _sinceRedPoints += elapseSeconds;
    if (_sinceRedPoints < IntervalSeconds)
        return;
    _sinceRedPoints = 0;
    for (const Ref<GameFuncEntryBase>& item : _items) {
        if (item && item->GetNode().ActiveSelf())
            item->UpdateRedPoint();
    }
}

void UIMainBottomTab::RefreshAll() {
    for (const Ref<GameFuncEntryBase>& item : _items) {
        if (!item)
            continue;
        // The reverse of the lookup in OnOpen, from name to row. An entry without a row is hidden.
        const DRGameFunc* row = GameFuncMgr::GetData(Utils::StringToEnum<EGameFuncType>(item->GetNode().Name()));
        const bool shown = row && GameFuncMgr::IsCanShowFunction(row);
        // Set before the early exit, so that an entry whose function is closed goes dark; OnUpdate
        // then skips it too.
        item->GetNode().SetActive(shown);
        if (!shown)
            continue;
        item->SetDataProvider(*row);
        item->RefreshView();
        item->UpdateRedPoint();
    }
}

REGISTER_COMPONENT(UIMainBottomTab);

} // namespace GameLogic
