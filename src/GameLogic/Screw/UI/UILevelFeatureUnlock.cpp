#include "GameLogic/Screw/UI/UILevelFeatureUnlock.h"

#include "GameLogic/Anim/AnimManager.h"
#include "GameLogic/Data/TableConfigHelper.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Manager/SceneTransition.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameMain/Constant.h"
#include "GameProto/GenConfig/TbLevelAdvance.h"
#include "GameProto/Network/GameData.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Storage/KeyValueStore.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {
namespace {

constexpr float MaskAlpha = 178 / 255.0f;
/// The board is changed for the lesson once the dialog hides it.
constexpr float LessonSetUpDelay = 0.5f;
constexpr float FlySeconds = 1;
constexpr float LessonDelay = 0.2f;

std::string UnlockKey(int level) {
    return fmt::format("LevelFeatureUnlock_{}", level);
}

void ShowIfAny(Text& text, const std::string& key) {
    text.GetNode().SetActive(!key.empty());
    if (!key.empty())
        text.SetKey(key);
}

} // namespace

REGISTER_COMPONENT(UILevelFeatureUnlock);

void UILevelFeatureUnlock::Describe(Fields& fields) {
    BaseDialog::Describe(fields);
    fields("titleTxt", _titleTxt)("nameTxt", _nameTxt)("descTxt", _descTxt)("iconImg", _iconImg);
    fields("closeBtn", _closeBtn)("claimBtn", _claimBtn)("maskImg", _maskImg)("contentNode", _contentNode);
    fields.Method("OnClickCloseBtnEvent", this, &UILevelFeatureUnlock::OnClickBtn);
    fields.Method("OnClickClaimBtnEvent", this, &UILevelFeatureUnlock::OnClickBtn);
}

bool UILevelFeatureUnlock::ShowUnlock() {
    const auto progress = GameData::Instance().GetScrewInfo();
    const DRLevelAdvance* row = progress ? TableConfigHelper::GetAdvanceConfigByLevel(progress->levelid()) : nullptr;
    if (!row || row->InLevel != SceneTransition::IsMergeScene() || Contains(progress->unlocklist(), row->Level) ||
        Settings().GetBool(UnlockKey(row->Level)))
        return false;
    RequestUnlockFeature(row->Level);
    UIExtension::OpenUIForm(EUIFormType::UILevelFeatureUnlock, Data{row->Level});
    return true;
}

void UILevelFeatureUnlock::RequestUnlockFeature(int level) {
    C2S_ScrewLevelFeature request;
    request.set_levelid(level);
    NetworkManager::SendMessage(CMD_ScrewLevelFeature, request);
}

void UILevelFeatureUnlock::OnOpen(const UserData& userData) {
    IsPlayScaleAni = true;
    BaseDialog::OnOpen(userData);
    const auto* data = DataAs<Data>(userData);
    if (!data)
        return Close();
    Settings().SetBool(UnlockKey(data->level), true);
    _dRLevelAdvance = TableConfigHelper::GetAdvanceConfigByLevel(data->level);
    if (!_dRLevelAdvance)
        return Close();

    ShowIfAny(*_titleTxt, _dRLevelAdvance->Title);
    ShowIfAny(*_nameTxt, _dRLevelAdvance->Name);
    ShowIfAny(*_descTxt, _dRLevelAdvance->Desc);
    _iconImg->SetSprite(ResourceHelper::LoadScrewFeatureUnlock(_dRLevelAdvance->Icon));
    _closeBtn->SetActive(GoodsId() < 1);
    _claimBtn->SetActive(GoodsId() > 0);
    ShowContent(true);
    if (GoodsId() > 0)
        DelayAction(LessonSetUpDelay, [this] { GameEvent::Send(Events::ScrewUnlockFeatureEvent, GoodsId()); });
}

int UILevelFeatureUnlock::GoodsId() const {
    return _dRLevelAdvance->Goods.empty() ? 0 : _dRLevelAdvance->Goods.front().Id;
}

/// Unseen, the mask still takes the taps.
void UILevelFeatureUnlock::ShowContent(bool isShow) {
    _maskImg->SetAlpha(isShow ? MaskAlpha : 0);
    _contentNode->SetActive(isShow);
}

void UILevelFeatureUnlock::OnClickBtn() {
    if (!AnimationFinish() || !_contentNode->ActiveSelf())
        return;
    SoundHelper::PlayIconClick();
    Coroutine::Start(Opening(), CloseFunc());
}

Task<> UILevelFeatureUnlock::CloseFunc() {
    ShowContent(false);
    const Ref<Node> icon = _iconImg->GetNode();
    if (!SceneTransition::IsMergeScene()) {
        AnimManager::Instance().PlayUnLockLevelFeatureFly(icon, FlySeconds, 0, false, {}, _dRLevelAdvance->Level);
        co_await Delay(FlySeconds);
    } else if (GoodsId() > 0) {
        AnimManager::Instance().PlayGoodsFly(icon, FlySeconds, 0, false, {}, GoodsId());
        co_await Delay(FlySeconds);
        GameEvent::Send(Events::ScrewRefreshToolEvent);
        co_await Delay(LessonDelay);
        GameEvent::Send(Events::GuideScrewToolEvent, _dRLevelAdvance->ID);
    }
    IsPlayScaleAni = false;
    Close();
}

} // namespace GameLogic
