#include "GameLogic/Screw/UI/UILevelFeatureUnlock.h"

#include "GameLogic/Anim/AnimManager.h"
#include "GameLogic/Data/TableConfigHelper.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Manager/SceneTransition.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameMain/Constant.h"
#include "GameProto/Config/TableMgr.h"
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

C2S_ScrewLevelFeature UnlockRequest(int level) {
    C2S_ScrewLevelFeature request;
    request.set_levelid(level);
    return request;
}

bool IsUnlocked(int level) {
    const auto progress = GameData::Instance().GetScrewInfo();
    return progress && Contains(progress->unlocklist(), level);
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
    if (!progress)
        return false;
    const auto isDue = [&](const DRLevelAdvance& row) {
        return row.InLevel == SceneTransition::IsMergeScene() && !Contains(progress->unlocklist(), row.Level) &&
               !Settings().GetBool(UnlockKey(row.Level));
    };
    // The feature of the level ahead; else one of a level already passed whose goods could not be saved then, which
    // would otherwise never be offered again.
    const DRLevelAdvance* row = TableConfigHelper::GetAdvanceConfigByLevel(progress->levelid());
    if (!row || !isDue(*row))
        row = TableMgr::Table().TbLevelAdvance().FindFirst(
            [&](const DRLevelAdvance& passed) { return passed.Level < progress->levelid() && isDue(passed); });
    if (!row)
        return false;
    RequestUnlockFeature(row->Level);
    UIExtension::OpenUIForm(EUIFormType::UILevelFeatureUnlock, Data{row->Level});
    return true;
}

void UILevelFeatureUnlock::RequestUnlockFeature(int level) {
    // A claim, so that the player hears of it when it could not be saved.
    NetworkManager::SendClaim(Owner::Run(), CMD_ScrewLevelFeature, UnlockRequest(level));
}

void UILevelFeatureUnlock::OnOpen(const UserData& userData) {
    BaseDialog::OnOpen(userData);
    const auto* data = DataAs<Data>(userData);
    if (!data)
        return Close();
    _shown->dRLevelAdvance = TableConfigHelper::GetAdvanceConfigByLevel(data->level);
    if (!_shown->dRLevelAdvance)
        return Close();
    // Its goods are announced only once they are in the bag: a claim that has failed already has said so.
    _shown->isPaid = IsUnlocked(data->level);
    if (!_shown->isPaid && !NetworkManager::IsClaiming(CMD_ScrewLevelFeature, UnlockRequest(data->level)))
        return Close();
    if (_shown->isPaid)
        Settings().SetBool(UnlockKey(data->level), true);
    NetworkManager::AddEvent(CMD_ScrewLevelFeature, Opening(), this, &UILevelFeatureUnlock::OnUnlockReply);

    ShowIfAny(*_titleTxt, _shown->dRLevelAdvance->Title);
    ShowIfAny(*_nameTxt, _shown->dRLevelAdvance->Name);
    ShowIfAny(*_descTxt, _shown->dRLevelAdvance->Desc);
    _iconImg->SetSprite(ResourceHelper::LoadScrewFeatureUnlock(_shown->dRLevelAdvance->Icon));
    _closeBtn->SetActive(GoodsId() < 1);
    _claimBtn->SetActive(GoodsId() > 0);
    ShowContent(true);
    // The lesson sets up the board of the feature's own level; one offered again later comes without it.
    const auto progress = GameData::Instance().GetScrewInfo();
    if (GoodsId() > 0 && progress && progress->levelid() == data->level)
        DelayAction(LessonSetUpDelay, [this] {
            _shown->isLessonDue = true;
            SetUpLesson();
        });
}

void UILevelFeatureUnlock::OnUnlockReply(const S2C_ScrewLevelFeature& reply) {
    if (reply.levelid() != _shown->dRLevelAdvance->Level || _shown->isPaid)
        return;
    if (reply.errcode() == Server_Error) {
        // Nothing was granted, and "Not Saved" says so; the next start of a level offers the feature again.
        return CloseUnscaled();
    }
    // Also when it was unlocked before: its goods were granted then.
    _shown->isPaid = true;
    Settings().SetBool(UnlockKey(_shown->dRLevelAdvance->Level), true);
    SetUpLesson();
}

void UILevelFeatureUnlock::SetUpLesson() {
    if (_shown->isPaid && std::exchange(_shown->isLessonDue, false))
        GameEvent::Send(Events::ScrewUnlockFeatureEvent, GoodsId());
}

int UILevelFeatureUnlock::GoodsId() const {
    return _shown->dRLevelAdvance->Goods.empty() ? 0 : _shown->dRLevelAdvance->Goods.front().Id;
}

/// Unseen, the mask still takes the taps.
void UILevelFeatureUnlock::ShowContent(bool isShow) {
    _maskImg->SetAlpha(isShow ? MaskAlpha : 0);
    _contentNode->SetActive(isShow);
}

void UILevelFeatureUnlock::OnClickBtn() {
    if (!AnimationFinish() || !_contentNode->ActiveSelf() || !_shown->isPaid)
        return;
    SoundHelper::PlayIconClick();
    Coroutine::Start(Opening(), CloseFunc());
}

Task<> UILevelFeatureUnlock::CloseFunc() {
    ShowContent(false);
    const Ref<Node> icon = _iconImg->GetNode();
    if (!SceneTransition::IsMergeScene()) {
        AnimManager::Instance().PlayUnLockLevelFeatureFly(icon, FlySeconds, 0, false, {},
                                                          _shown->dRLevelAdvance->Level);
        co_await Delay(FlySeconds);
    } else if (GoodsId() > 0) {
        AnimManager::Instance().PlayGoodsFly(icon, FlySeconds, 0, false, {}, GoodsId());
        co_await Delay(FlySeconds);
        GameEvent::Send(Events::ScrewRefreshToolEvent);
        co_await Delay(LessonDelay);
        GameEvent::Send(Events::GuideScrewToolEvent, _shown->dRLevelAdvance->ID);
    }
    CloseUnscaled();
}

} // namespace GameLogic
