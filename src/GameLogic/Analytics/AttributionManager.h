#pragma once

#include "GameBase/Singleton.h"

#include <string_view>

namespace GameLogic {

/// Starts the services that must wait for the player's consent, and remembers which campaign brought the install.
class AttributionManager : public Singleton<AttributionManager> {
public:
    /// The media sources of the networks that campaigns run on.
    static constexpr std::string_view Channels[] = {"applovin_int",   "snapchat_int",  "bytedanceglobal_int",
                                                    "Facebook Ads",   "mintegral_int", "googleadwords_int",
                                                    "ironsource_int", "vungle_int",    "wudiads_int"};
    static constexpr std::string_view CampaignCPP = "CPP";

    /// Starts the event analytics, then the attribution.
    void Init();
    /// Names the account in all later attribution events.
    void Login(std::string_view deviceGuid);

    /// Empty until known.
    std::string MediaSource() const;
    std::string Campaign() const;
    /// Stored in the next frame.
    void SetMediaSource(const std::string& source);
    void SetCampaign(const std::string& campaign);

    bool FromChannel(std::string_view channel) const { return MediaSource() == channel; }
    bool FromCppCampaign() const { return Campaign().find(CampaignCPP) != std::string::npos; }

private:
    void InitAttribution();
    void StoreLater(const char* key, const std::string& value);
};

} // namespace GameLogic
