#include "GameLogic/FloatAds/FloatAdsManager.h"

#include "GameBase/GameEvent.h"
#include "GameBase/Utils.h"
#include "GameLogic/Ads/AdManager.h"
#include "GameLogic/Data/CounterExtension.h"
#include "GameLogic/FloatAds/FloatAds.h"
#include "GameLogic/Manager/SceneTransition.h"
#include "GameMain/Constant.h"
#include "GameMain/GameModule.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbFloatAdsReward.h"
#include "GameProto/Network/GameData.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Core/Time.h"
#include "Platform/Storage/KeyValueStore.h"

#include <cmath>

namespace GameLogic {

void FloatAdsManager::OnLoad() {
    Arm();
    GameEvent::AddEventListener(Events::SceneChangeStart, this, [this](const SceneChangeArgs&) {
        if (_floatAdsPanel)
            _floatAdsPanel->Hide();
        Arm();
    });
    GameEvent::AddEventListener(Events::ScrewStartLevelEvent, this, [this] {
        _inLevel = true;
        Resume();
    });
    GameEvent::AddEventListener(Events::ScrewExitLevelEvent, this, [this](const Events::Action&) {
        _inLevel = false;
        _check.Cancel();
    });
    NetworkManager::AddEvent(CMD_PlayerStatistics, this,
                             [this](const S2C_PlayerStatistics&) { _rewardsSinceStatistics = 0; });
    NetworkManager::AddEvent(CMD_FloatAdsReward, this,
                             [this](const S2C_FloatAdsReward&) { ++_rewardsSinceStatistics; });
}

std::optional<RewardItem> FloatAdsManager::KnownReward() const {
    const auto statistics = GameData::Instance().GetPlayerStatistics();
    if (!statistics)
        return std::nullopt;
    // As the local server chooses: the rows of the player's kind in the group "new", one for each reward given so far.
    const int vip = AdManager::Instance().IsNoAdsUser() ? 1 : 0;
    int given = statistics->floatadscount() + _rewardsSinceStatistics;
    for (const DRFloatAdsReward& row : TableMgr::Table().TbFloatAdsReward().DataList()) {
        if (row.Vip != vip || row.Group != "new" || given-- > 0)
            continue;
        std::vector<RewardItem> rewards = CounterExtension::ToRewardItems(row.Counter);
        for (const GameConfig::Pair& goods : row.Goods)
            rewards.push_back({RewardType::Goods, goods.Id, goods.Value});
        if (rewards.empty())
            return std::nullopt;
        return rewards.front();
    }
    return std::nullopt;
}

void FloatAdsManager::OnDestroy() {
    _check.Cancel();
}

void FloatAdsManager::Arm() {
    _firstCheckAt = Time::Now() + FirstCheckSeconds;
    Resume();
}

void FloatAdsManager::Resume() {
    _check.Cancel();
    // A check outside a level ends at its first step, so the schedule only runs while one is played (an idle home
    // would otherwise wake every second for nothing). It keeps the beat it was armed with: the next check falls
    // where the uninterrupted schedule would have put it.
    if (!_inLevel && !SceneTransition::IsMergeScene())
        return;
    const double now = Time::Now();
    double delay = _firstCheckAt - now;
    if (delay < 0) {
        delay = std::fmod(-delay, double(CheckSeconds));
        delay = delay > 0 ? CheckSeconds - delay : 0;
    }
    _check = Timer::Repeat(this, float(delay), CheckSeconds, [this] { Check(); });
}

void FloatAdsManager::SetFloatAds(Ref<FloatAds> panel) {
    _floatAdsPanel = panel;
    if (_floatAdsPanel)
        _floatAdsPanel->Hide();
}

const DRFloatAdsConfig* FloatAdsManager::GetConfig() {
    const auto& rows = TableMgr::Table().TbFloatAdsConfig().DataList();
    return rows.empty() ? nullptr : &rows.front();
}

int64_t FloatAdsManager::ReadTime(const char* key) {
    return ParseNumber<int64_t>(GameModule::Setting().GetString(key)).value_or(0);
}

void FloatAdsManager::WriteTime(const char* key, int64_t seconds) {
    GameModule::Setting().SetString(key, std::to_string(seconds));
    // The bubble's timers write in the middle of a frame, a level's frame too.
    GameModule::Setting().SaveSoon();
}

int64_t FloatAdsManager::GetAdsInterval() {
    const DRFloatAdsConfig* config = GetConfig();
    if (!config)
        return -1;
    const bool clicked = ReadTime(ClickKey) >= 1;
    if (AdManager::Instance().IsNoAdsUser())
        return clicked ? config->VipCdIntervalWhenClick : config->VipCdIntervalNotClick;
    return clicked ? config->NormalCdIntervalWhenClick : config->NormalCdIntervalNotClick;
}

void FloatAdsManager::Check() {
    if (!SceneTransition::IsMergeScene())
        return;
    const DRFloatAdsConfig* config = GetConfig();
    if (!config || GameData::Instance().GetPlayerLevel() < config->OpenLevel)
        return;
    if (_floatAdsPanel && _floatAdsPanel->IsRuning)
        return;
    if (Utils::GetServerSeconds() - ReadTime(FinishKey) <= GetAdsInterval())
        return;
    if (!AdManager::Instance().IsRewardedAdReady() || !_floatAdsPanel)
        return;
    _floatAdsPanel->Show();
    WriteTime(ClickKey, 0);
}

void FloatAdsManager::PlayAds() {
    // Owned by the manager, not the bubble: the level may be left while the ad plays.
    AdManager::Instance().ShowRewardedAd(this, AdPlacement::FloatingBubble, [this] {
        RequestReward();
        WriteTime(FinishKey, Utils::GetServerSeconds());
    });
}

void FloatAdsManager::RequestReward() {
    C2S_FloatAdsReward request;
    request.set_vip(AdManager::Instance().IsNoAdsUser() ? 1 : 0);
    NetworkManager::SendClaim(this, CMD_FloatAdsReward, request);
    WriteTime(ClickKey, Utils::GetServerSeconds());
}

void FloatAdsManager::CancelAds() {
    WriteTime(FinishKey, Utils::GetServerSeconds());
}

void FloatAdsManager::FlyOver() {
    WriteTime(FinishKey, Utils::GetServerSeconds());
}

} // namespace GameLogic
