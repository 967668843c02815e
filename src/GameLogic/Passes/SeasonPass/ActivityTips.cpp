/*
 * Two dialogs live here: one fills a title, a text and a picture from the table row it is opened
 * with, the other counts down to a settlement and closes itself at zero. The second goes through
 * TryOpenSettleTip, which reads a date from the preferences, and OnOpen writes that date. The
 * once-a-day rule therefore rests on the stored value alone, and survives a restart.
 */
#include "GameLogic/Passes/SeasonPass/ActivityTips.h"

#include "GameBase/Utils.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Guide/NewUserGuideManager.h"
#include "GameLogic/Localization/LocalizationSet.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameProto/GenConfig/TbGameFunc.h"
#include "Platform/Core/Log.h"
#include "Platform/Storage/KeyValueStore.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {
namespace {

// Each type has its own key, such as "PetArenaRank_SettleTipOpenDate", so one kind of tip does not
// use up the day of another. Renaming an enumerator changes the key and forgets the stored date.
std::string OpenDateKey(SettleTipType type) {
    return fmt::format("{}_SettleTipOpenDate", EnumName(type));
}

} // namespace

void UIActivityPreview::Describe(Fields& fields) {
    BaseDialog::Describe(fields);
    fields("title", _title)("description", _description)("image", _image);
}

void UIActivityPreview::OnOpen(const UserData& userData) {
    BaseDialog::OnOpen(userData);
    // The data is itself a pointer, so there are two things to test: whether the data has this
    // type, and whether the row it points to is null.
    const auto* data = DataAs<const DRGameFunc*>(userData);
    if (!data || !*data) {
        Log::Error("Invalid data for UIActivityPreview");
        return;
    }
    const DRGameFunc& row = **data;
    _title->SetText(GetLocalize(row.NameLocalId));
    _description->SetText(GetLocalize(row.PreUnlockLocalId));
    // The big icon stands in when the row's background gives no picture.
    const SpritePtr picture = ResourceHelper::LoadActivityBgSprite(row.BackGround);
    _image->SetSprite(picture ? picture : ResourceHelper::LoadFuncSprite(row.BigIcon));
}

bool UISettleTip::TryOpenSettleTip(SettleTipType type, int64_t endTimeStamp, std::string settleName) {
    if (NewUserGuideManager::Instance().InGuide())
        return false;
    // A missing or unreadable date counts as 0, a day in 1970, so the first tip is let through.
    if (Utils::InSameDay(ParseNumber<int64_t>(Preferences().GetString(OpenDateKey(type))).value_or(0)))
        return false;
    UIExtension::OpenUIForm(EUIFormType::UISettleTip, UISettleTipOpenData{type, endTimeStamp, std::move(settleName)});
    return true;
}

void UISettleTip::Describe(Fields& fields) {
    BaseDialog::Describe(fields);
    fields("countDownText", _countDownText)("descText", _descText);
}

void UISettleTip::OnOpen(const UserData& userData) {
    BaseDialog::OnOpen(userData);
    const auto* data = DataAs<UISettleTipOpenData>(userData);
    if (!data) {
        Close();
        return;
    }
    // Written when the tip opens, not when it is asked for, so a request that never leads to an
    // open dialog does not use up the day.
    Preferences().SetString(OpenDateKey(data->Type), std::to_string(Utils::GetServerSeconds()));
    _descText->SetText(LocalizationSet::FormatStringByKey("settletips_content", data->SettleName));

    // The end time is copied into the closure because the timer runs it long after `data` has gone
    // out of scope.
    const auto countDown = [this, endTime = data->EndTimeStamp] {
        const int64_t left = std::max<int64_t>(endTime - Utils::GetServerSeconds(), 0);
        _countDownText->SetText(Utils::FormatSeconds(left, true));
        if (left == 0)
            Close();
    };
    Timer::Repeat(Opening(), 1, 1, countDown);
    // The first call fills the text now instead of a second later, and closes the tip at once when
    // the end has already passed.
    countDown();
}

REGISTER_COMPONENT(UIActivityPreview);
REGISTER_COMPONENT(UISettleTip);
REGISTER_COMPONENT(UIHowToProccess);

} // namespace GameLogic
