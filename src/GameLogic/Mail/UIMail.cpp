// The mailbox: the list, which opens without data, and one mail. Each closes as the other opens, so the list reads the
// cached mails afresh after every claim.

#include "GameBase/NodeExtension.h"
#include "GameBase/Utils.h"
#include "GameLogic/Analytics/VemtRecord.h"
#include "GameLogic/Data/CounterExtension.h"
#include "GameLogic/Framework/Forms/BaseDialog.h"
#include "GameLogic/Framework/Reward/RewardViews.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameProto/Network/GameData.h"
#include "GameProto/Network/Http/NetConstant.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Scene/Templates.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/RecyclableScrollRect.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {
namespace {

struct UIMailDetailOpenData {
    MailDetail Mail;
    std::function<void()> OnClose;
};

/// What a row and the open mail both show.
struct MailView {
    Ref<Image> headIcon;
    Ref<Text> txtTitle;
    Ref<Text> txtDate;
    /// A row of rewards. It is scaled down when they are wider than it is.
    Ref<Node> rewardGroup;
    TemplateRef rewardTemplate;

    void Describe(Fields& fields) {
        fields("headIcon", headIcon)("txtTitle", txtTitle)("txtDate", txtDate);
        fields("rewardGroup", rewardGroup)("rewardTemplate", rewardTemplate);
    }

    void Show(const MailDetail& mail) const {
        txtTitle->SetText(mail.title());
        txtDate->SetText(Utils::UTC0ToLocalTimeFormat(mail.date()));
        const SpritePtr icon = ResourceHelper::LoadSprite(mail.iconatlas(), mail.icon());
        headIcon->SetSprite(icon ? icon : ResourceHelper::LoadFuncSprite("ic_mail"));

        NodeExtension::RemoveChildrenImmediate(rewardGroup);
        const float room = rewardGroup->Size().x;
        float width = 0;
        for (const RewardItem& item : CounterExtension::ToRewardItems(mail.reward())) {
            const auto view = rewardTemplate.Instantiate(rewardGroup)->GetComponent<UIRewardBase>();
            view->SetDataProvider(item.type, item.id, item.cnt);
            view->SetSizeDelta(Vec2(rewardGroup->Size().y));
            width += rewardGroup->Size().y;
        }
        rewardGroup->SetActive(width > 0);
        rewardGroup->SetLocalScale(room / std::max(width, room));
    }
};

} // namespace

class UIMailItem : public Component, public ICell {
public:
    void SetDataProvider(const MailDetail& mail, std::function<void(const MailDetail&)> onClick) {
        _mail = mail;
        _onClick = std::move(onClick);
        _view.Show(mail);
        NodeExtension::SetTextWithEllipsis(_view.txtTitle, mail.title());
    }

    void Describe(Fields& fields) override {
        _view.Describe(fields);
        fields.Method("OpenMailDetail", this, &UIMailItem::OpenMailDetail);
    }

private:
    void OpenMailDetail() {
        SoundHelper::PlayIconClick();
        _onClick(_mail);
    }

    MailView _view;
    MailDetail _mail;
    std::function<void(const MailDetail&)> _onClick;
};

class UIMail : public BaseDialog, public IRecyclableScrollRectDataSource {
public:
    int GetItemCount() override { return static_cast<int>(_mailDetails->size()); }

    void SetCell(ICell& cell, int index) override {
        if (auto* row = dynamic_cast<UIMailItem*>(&cell))
            row->SetDataProvider(_mailDetails->at(index), std::bind_front(&UIMail::OpenMailDetail, this));
    }

    void Describe(Fields& fields) override {
        BaseDialog::Describe(fields);
        fields("emptyPart", _emptyPart)("emptyHint", _emptyHint)("rewardGroup", _list);
    }

private:
    void OnOpen(const UserData& userData) override {
        BaseDialog::OnOpen(userData);
        if (const auto cached = GameData::Instance().GetMailListInfo()) {
            for (const auto& [id, mail] : cached->info().mails())
                _mailDetails->push_back(mail);
        }
        std::ranges::sort(*_mailDetails, {},
                          [](const MailDetail& mail) { return std::pair(mail.date(), mail.mailid()); });

        _emptyPart->SetActive(_mailDetails->empty());
        _emptyHint->SetKey(NetConstant::HasServer() ? "mail_empty_hint" : "mail_offline_hint");
        _list->GetNode().SetActive(!_mailDetails->empty());
        _list->Initialize(this);
    }

    void OpenMailDetail(const MailDetail& mail) {
        UIExtension::OpenUIForm(EUIFormType::UIMailDetail,
                                UIMailDetailOpenData{mail, [] { UIExtension::OpenUIForm(EUIFormType::UIMail); }});
        // At once: were the list still scaling out when the mail closes, it could not be opened again.
        UIExtension::CloseUIForm(*this);
    }

    Ref<Node> _emptyPart;
    Ref<Text> _emptyHint;
    Ref<RecyclableScrollRect> _list;
    /// As the cache held them at the opening, oldest first.
    PerOpening<std::vector<MailDetail>> _mailDetails{this};
};

class UIMailDetail : public BaseDialog {
public:
    /// While what the mail pays is on its way or showing, a close is not done: the list that the close brings back
    /// would open above the reward and hide it. The reward's close closes the mail.
    void Close(bool ignoreFade = true) override {
        if (_paying->showing || NetworkManager::IsClaimingFor(Opening(), CMD_MailGetReward))
            return;
        BaseDialog::Close(ignoreFade);
    }

    void Describe(Fields& fields) override {
        BaseDialog::Describe(fields);
        _view.Describe(fields);
        fields("txtInfo", _txtInfo)("txtButton", _txtButton);
        fields.Method("OnGetBtnClick", this, &UIMailDetail::OnGetBtnClick);
    }

private:
    void OnOpen(const UserData& userData) override {
        BaseDialog::OnOpen(userData);
        const auto* data = DataAs<UIMailDetailOpenData>(userData);
        if (!data)
            return Close();
        *_data = *data;
        _view.Show(_data->Mail);
        _txtInfo->SetText(_data->Mail.desc());
        _txtInfo->GetNode().SetAnchoredPosition({0, 0});
        _txtButton->SetKey(CounterExtension::IsEmpty(_data->Mail.reward()) ? "mail_discard" : "mail_claim");
        NetworkManager::AddEvent(CMD_MailGetReward, Opening(), this, &UIMailDetail::OnMailGetReward);
    }

    void OnClose(bool isShutdown, const UserData& userData) override {
        BaseDialog::OnClose(isShutdown, userData);
        if (const auto onClose = _data->OnClose; onClose && !isShutdown)
            onClose();
    }

    void OnGetBtnClick() {
        SoundHelper::PlayIconClick();
        C2S_MailGetReward request;
        request.set_mailid(_data->Mail.mailid());
        NetworkManager::SendClaim(Opening(), CMD_MailGetReward, request);
    }

    void OnMailGetReward(const S2C_MailGetReward& reply) {
        if (reply.mailid() != _data->Mail.mailid())
            return;
        // Nothing was paid, and "Not Saved" opens in the next frame: the list that a close brings back would hide it,
        // so the mail stays for the player to close once that is read.
        if (reply.errcode() != ErrCodes::Ok)
            return;
        if (const int diamonds = reply.reward().counter().diamond(); diamonds > 0)
            VemtRecord::Record_gem_get_success("function_mail_get", diamonds);
        _paying->showing = true;
        UiMgr::OpenUISimpleReward(reply.reward(), [dialog = Ref<UIMailDetail>(this)] {
            if (dialog)
                dialog->BaseDialog::Close();
        });
    }

    MailView _view;
    Ref<Text> _txtInfo;
    Ref<Text> _txtButton;
    PerOpening<UIMailDetailOpenData> _data{this};
    struct Paying {
        /// The reward popup of this mail is open.
        bool showing = false;
    };
    PerOpening<Paying> _paying{this};
};

REGISTER_COMPONENT(UIMailItem);
REGISTER_COMPONENT(UIMail);
REGISTER_COMPONENT(UIMailDetail);

} // namespace GameLogic
