#include "GameMain/DeploymentSettings.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/Error.h"
#include "Platform/Core/Files.h"
#include "Platform/Resource/Assets.h"

#include <nlohmann/json.hpp>

#include <variant>

namespace GameMain {
namespace {

using Json = nlohmann::json;
using Settings = DeploymentSettings;

struct Key {
    std::string_view name;
    std::variant<std::string Settings::*, int Settings::*, bool Settings::*> field;
};

constexpr Key Keys[] = {
    {"serverUrl", &Settings::serverUrl},
    {"cdnUrl", &Settings::cdnUrl},
    {"testUrl", &Settings::testUrl},
    {"regionUs", &Settings::regionUs},
    {"regionAp", &Settings::regionAp},
    {"regionEu", &Settings::regionEu},
    {"packageName", &Settings::packageName},
    {"appKey", &Settings::appKey},
    {"secretOffset", &Settings::secretOffset},
    {"requestPassphrase", &Settings::requestPassphrase},
    {"replyPassphrase", &Settings::replyPassphrase},
    {"databaseSalt", &Settings::databaseSalt},
    {"useTcp", &Settings::useTcp},
    {"tcpHost", &Settings::tcpHost},
    {"tcpPort", &Settings::tcpPort},
    {"storePageUrl", &Settings::storePageUrl},
    {"supportAddress", &Settings::supportAddress},
    {"termsUrl", &Settings::termsUrl},
    {"privacyUrl", &Settings::privacyUrl},
    {"communityPageUrl", &Settings::communityPageUrl},
    {"communityGroupUrl", &Settings::communityGroupUrl},
    {"communityPhotosUrl", &Settings::communityPhotosUrl},
    {"communityChatUrl", &Settings::communityChatUrl},
    {"facebookAppId", &Settings::facebookAppId},
    {"facebookClientToken", &Settings::facebookClientToken},
    {"analyticsProvider", &Settings::analyticsProvider},
    {"analyticsAppId", &Settings::analyticsAppId},
    {"analyticsUrl", &Settings::analyticsUrl},
    {"attributionAppToken", &Settings::attributionAppToken},
    {"socialAppId", &Settings::socialAppId},
    {"attributionAdShownTokens", &Settings::attributionAdShownTokens},
    {"attributionFameTokens", &Settings::attributionFameTokens},
    {"remoteConfigProvider", &Settings::remoteConfigProvider},
    {"consentProvider", &Settings::consentProvider},
    {"adProvider", &Settings::adProvider},
    {"adSdkKey", &Settings::adSdkKey},
    {"bannerAdUnit", &Settings::bannerAdUnit},
    {"interstitialAdUnit", &Settings::interstitialAdUnit},
    {"rewardedAdUnit", &Settings::rewardedAdUnit},
    {"placeholderRewardedAds", &Settings::placeholderRewardedAds},
    {"placeholderInterstitials", &Settings::placeholderInterstitials},
    {"placeholderBanners", &Settings::placeholderBanners},
    {"placeholderAdsFail", &Settings::placeholderAdsFail},
    {"placeholderAdSeconds", &Settings::placeholderAdSeconds},
    {"debugMode", &Settings::debugMode},
    {"debugAccountId", &Settings::debugAccountId},
    {"debugAccountToken", &Settings::debugAccountToken},
    {"debugAccountCode", &Settings::debugAccountCode},
};

template <class Value>
bool Read(const Json& json, Value& value) {
    const Json sample = value;
    if (sample.is_number() ? !json.is_number_integer() : json.type() != sample.type())
        return false;
    value = json.get<Value>();
    return true;
}

// The parser's own messages quote the text around a fault, which may be a secret; these never do.
void Apply(const std::filesystem::path& file, Settings& settings) {
    Json root;
    try {
        root = Json::parse(ReadFile(file));
    } catch (const Json::parse_error& error) {
        throw Error("{}: not JSON at byte {}", file.string(), error.byte);
    }
    if (!root.is_object())
        throw Error("{}: expected an object of settings", file.string());

    for (const auto& entry : root.items()) {
        const Key* key = std::ranges::find(Keys, entry.key(), &Key::name);
        if (key == std::end(Keys))
            throw Error("{}: there is no setting \"{}\"", file.string(), entry.key());
        if (!std::visit([&](auto field) { return Read(entry.value(), settings.*field); }, key->field))
            throw Error("{}: the setting \"{}\" has the wrong type", file.string(), entry.key());
    }
}

struct Loaded {
    Loaded() {
        Apply(Assets::Require("Data/deployment", ".json").path, settings);
        if (const auto own = Engine::DataFolder() / "deployment.json"; std::filesystem::exists(own))
            Apply(own, settings);
    }

    Settings settings;
};
PerRun<Loaded> loaded;

} // namespace

const DeploymentSettings& Deployment() {
    return loaded->settings;
}

DeploymentSettings& EditDeployment() {
    return loaded->settings;
}

} // namespace GameMain
