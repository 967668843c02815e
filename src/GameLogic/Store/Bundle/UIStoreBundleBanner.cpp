/*
 * Shows one game function as a banner with its name and remaining time, and asks GameFuncMgr to
 * open it on a click. RefreshView sets the function that later ticks and clicks work on.
 */
#include "GameLogic/Store/Bundle/UIStoreBundleBanner.h"

#include "GameBase/Utils.h"
#include "GameLogic/Manager/GameFuncMgr.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Store/Base/StoreViewParts.h"
#include "GameProto/GenConfig/TbGameFunc.h"

namespace GameLogic {

using namespace StoreViewParts;

void UIStoreBundleBanner::Describe(Fields& fields) {
    UIStoreBundleBase::Describe(fields);
    fields("checkBtn", _checkBtn)("nameText", _nameText)("timeDownText", _timeDownText);
}

void UIStoreBundleBanner::RefreshView(EGameFuncType funcType) {
    _funcType = funcType;
    Bind(_checkBtn, this, &UIStoreBundleBanner::OnClickCheck);
    // A function without a row leaves the name as it was.
    if (const DRGameFunc* row = GameFuncMgr::GetData(funcType))
        SetKey(_nameText, row->NameLocalId);
}

void UIStoreBundleBanner::OnTimeDownTick() {
    // Default stands for no function: it is the value before the first RefreshView and again after
    // Dispose, and ticks then leave the text alone.
    if (_funcType != EGameFuncType::Default)
        SetText(_timeDownText, Utils::FormatSeconds(GameFuncMgr::GetTimeRemainSeconds(_funcType), true));
}

void UIStoreBundleBanner::OnClickCheck() {
    SoundHelper::PlayIconClick();
    GameFuncMgr::TestOpenFunction(_funcType, false);
}

REGISTER_COMPONENT(UIStoreBundleBanner);

} // namespace GameLogic
