#pragma once

#include "GameBase/Namespaces.h"

#include <string>
#include <string_view>

namespace GameMain {

/// Whatever differs between deployments; docs/SETTINGS.md describes each. Several are secrets: never log them.
/// A new one goes here, into the list in DeploymentSettings.cpp, into assets/Data/deployment.json and onto that page.
struct DeploymentSettings {
    std::string serverUrl;
    std::string cdnUrl;
    std::string testUrl;
    std::string regionUs;
    std::string regionAp;
    std::string regionEu;
    std::string packageName;

    std::string appKey;
    int secretOffset = 0;
    std::string requestPassphrase;
    std::string replyPassphrase;
    std::string databaseSalt;

    bool useTcp = false;
    std::string tcpHost;
    int tcpPort = 0;

    std::string storePageUrl;
    std::string supportAddress;
    std::string termsUrl;
    std::string privacyUrl;
    std::string communityPageUrl;
    std::string communityGroupUrl;
    std::string communityPhotosUrl;
    std::string communityChatUrl;

    std::string facebookAppId;
    std::string facebookClientToken;

    std::string analyticsProvider;
    std::string analyticsAppId;
    std::string analyticsUrl;
    std::string attributionAppToken;
    std::string socialAppId;
    std::string attributionAdShownTokens;
    std::string attributionFameTokens;
    std::string remoteConfigProvider;

    std::string consentProvider;
    std::string adProvider;
    std::string adSdkKey;
    std::string bannerAdUnit;
    std::string interstitialAdUnit;
    std::string rewardedAdUnit;
    bool placeholderRewardedAds = false;
    bool placeholderInterstitials = false;
    bool placeholderBanners = false;
    bool placeholderAdsFail = false;
    int placeholderAdSeconds = 0;

    bool debugMode = false;
    std::string debugAccountId;
    std::string debugAccountToken;
    std::string debugAccountCode;
};

/// The shipped settings under those of "deployment.json" in the data folder, read on first use. A broken file, or a
/// value that its setting cannot mean (docs/SETTINGS.md), throws an Error that names the file and the key, and is read
/// again at the next call.
const DeploymentSettings& Deployment();

/// For tests and tools; a change lasts for the run.
DeploymentSettings& EditDeployment();

/// Whether `address` is an absolute http or https address with a host, such as a server's base address.
bool IsWebAddress(std::string_view address);

} // namespace GameMain
