/*
 * Reads the deployment settings from JSON and refuses a file that is malformed or breaks a rule.
 * The first use reads the bundled file, then lays an optional file from the data folder over it.
 * Apply handles each in the same way: it parses, looks up every name in the Keys table, stores the
 * value through a member pointer, and then runs the checks. A fault is thrown as an Error that
 * names the file and, where it can, the setting, but not the value.
 */
#include "GameMain/DeploymentSettings.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/Error.h"
#include "Platform/Core/Files.h"
#include "Platform/Net/NetworkChannel.h"
#include "Platform/Resource/Assets.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <climits>
#include <set>
#include <variant>

namespace GameMain {
namespace {

/// Whether `text` holds no space, no control and no other character than printable ASCII, nor any of `also`.
bool IsPlain(std::string_view text, std::string_view also) {
    // Bytes of UTF-8 beyond ASCII are 0x80 or more, so they are refused along with the control
    // character 0x7f.
    return std::ranges::none_of(text, [&](char c) {
        return static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7f ||
               also.find(c) != std::string_view::npos;
    });
}

} // namespace

bool IsWebAddress(std::string_view address) {
    const auto hasScheme = [&](std::string_view scheme) {
        return address.size() > scheme.size() &&
               std::ranges::equal(address.substr(0, scheme.size()), scheme,
                                  [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    };
    const std::string_view scheme = hasScheme("http://") ? "http://" : hasScheme("https://") ? "https://" : "";
    if (scheme.empty())
        return false;
    const std::string_view rest = address.substr(scheme.size());
    // With none of these characters the search gives npos, and substr then takes all of the rest
    // as the host.
    const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    return !host.empty() && host.front() != ':' && host.front() != '@' && IsPlain(address, "\"<>\\^`{|}");
}

namespace {

using Json = nlohmann::json;
using Settings = DeploymentSettings;

/// What a setting must hold, as a phrase for "the setting \"x\" ..."; empty when it holds it.
using Check = std::string (*)(const Settings& settings);

// One row of the settings table. The type of the member pointer also decides which JSON type is
// accepted, through the overloads of Read.
struct Key {
    std::string_view name;
    std::variant<std::string Settings::*, int Settings::*, bool Settings::*> field;
    Check check = nullptr; // None: any text, or either truth value.
};

constexpr int LastPort = 65535;
// The largest secretOffset follows from these two: 28 - 18 = 10, from where eighteen characters
// end exactly at the key's last.
constexpr size_t AppKeyLength = 28;
constexpr size_t SigningLength = 18; // The characters of the key that sign a request.
constexpr int LongestAd = 3600;
// Far above what every setting at its longest takes; a larger file is not a settings file.
constexpr size_t MaxFileBytes = 64 * 1024;

// The field is a template argument, so that each instance is a plain function that fits Check and
// can stand in the constant table.
template <auto field>
std::string WebAddressOrNone(const Settings& settings) {
    const std::string& address = settings.*field;
    return address.empty() || IsWebAddress(address) ? "" : "must be an http or https address, or empty";
}

// Both bounds are allowed values.
template <auto field, int least, int most>
std::string Within(const Settings& settings) {
    const int value = settings.*field;
    return value >= least && value <= most ? "" : fmt::format("must be a whole number from {} to {}", least, most);
}

std::string PackageId(const Settings& settings) {
    const std::string& id = settings.packageName;
    // An empty id is refused, unlike an empty address or app key. The characters are taken as
    // unsigned because std::isalnum is undefined for negative values.
    const bool isId =
        !id.empty() && std::ranges::all_of(id, [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '_'; });
    return isId ? "" : "must be a package id of letters, digits, dots and underscores";
}

std::string AppKey(const Settings& settings) {
    const std::string& key = settings.appKey;
    const bool isKey =
        key.size() == AppKeyLength && std::ranges::all_of(key, [](unsigned char c) { return std::isalnum(c); });
    return key.empty() || isKey ? "" : fmt::format("must be {} letters and digits, or empty", AppKeyLength);
}

std::string TcpHost(const Settings& settings) {
    // An empty host passes only while TCP is off. A host that is given must be an address in
    // either case.
    if (settings.tcpHost.empty())
        return settings.useTcp ? "must be an IP address while \"useTcp\" is on" : "";
    return TcpNetworkChannel::IsAddress(settings.tcpHost) ? "" : "must be an IP address";
}

std::string TcpPort(const Settings& settings) {
    // Without a port the connection would never be tried, and the start would wait for it for ever.
    const int least = settings.useTcp ? 1 : 0;
    // Port 0 passes only while TCP is off.
    if (settings.tcpPort >= least && settings.tcpPort <= LastPort)
        return "";
    return settings.useTcp ? fmt::format("must be a port from 1 to {} while \"useTcp\" is on", LastPort)
                           : fmt::format("must be a port from 0 to {}", LastPort);
}

std::string MailAddressOrNone(const Settings& settings) {
    // It goes into a mailto: link as it stands, so nothing in it may begin the link's query.
    const std::string& address = settings.supportAddress;
    const size_t at = address.find('@');
    // Wants exactly one "@" with text on both sides: "a@b" passes, while "@b", "a@" and "a@b@c"
    // fail.
    const bool isAddress = at != std::string::npos && at > 0 && at + 1 < address.size() &&
                           address.find('@', at + 1) == std::string::npos && IsPlain(address, "?&#%<>\"\\,;:()[]");
    return address.empty() || isAddress ? "" : "must be an e-mail address, or empty";
}

// The one list of names that a file may use: a new field of DeploymentSettings cannot be set until
// it has a row here. The checks run in this order, and the first that fails is the one reported.
constexpr Key Keys[] = {
    {"serverUrl", &Settings::serverUrl, WebAddressOrNone<&Settings::serverUrl>},
    {"cdnUrl", &Settings::cdnUrl, WebAddressOrNone<&Settings::cdnUrl>},
    {"testUrl", &Settings::testUrl, WebAddressOrNone<&Settings::testUrl>},
    {"regionUs", &Settings::regionUs},
    {"regionAp", &Settings::regionAp},
    {"regionEu", &Settings::regionEu},
    {"packageName", &Settings::packageName, PackageId},
    {"appKey", &Settings::appKey, AppKey},
    {"secretOffset", &Settings::secretOffset, Within<&Settings::secretOffset, 0, AppKeyLength - SigningLength>},
    {"requestPassphrase", &Settings::requestPassphrase},
    {"replyPassphrase", &Settings::replyPassphrase},
    {"databaseSalt", &Settings::databaseSalt},
    {"useTcp", &Settings::useTcp},
    {"tcpHost", &Settings::tcpHost, TcpHost},
    {"tcpPort", &Settings::tcpPort, TcpPort},
    {"storePageUrl", &Settings::storePageUrl, WebAddressOrNone<&Settings::storePageUrl>},
    {"supportAddress", &Settings::supportAddress, MailAddressOrNone},
    {"termsUrl", &Settings::termsUrl, WebAddressOrNone<&Settings::termsUrl>},
    {"privacyUrl", &Settings::privacyUrl, WebAddressOrNone<&Settings::privacyUrl>},
    {"communityPageUrl", &Settings::communityPageUrl, WebAddressOrNone<&Settings::communityPageUrl>},
    {"communityGroupUrl", &Settings::communityGroupUrl, WebAddressOrNone<&Settings::communityGroupUrl>},
    {"communityPhotosUrl", &Settings::communityPhotosUrl, WebAddressOrNone<&Settings::communityPhotosUrl>},
    {"communityChatUrl", &Settings::communityChatUrl, WebAddressOrNone<&Settings::communityChatUrl>},
    {"facebookAppId", &Settings::facebookAppId},
    {"facebookClientToken", &Settings::facebookClientToken},
    // An unknown provider counts as none, so that a build without it still starts (see OutsideServices).
    {"analyticsProvider", &Settings::analyticsProvider},
    {"analyticsAppId", &Settings::analyticsAppId},
    {"analyticsUrl", &Settings::analyticsUrl, WebAddressOrNone<&Settings::analyticsUrl>},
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
    {"placeholderAdSeconds", &Settings::placeholderAdSeconds, Within<&Settings::placeholderAdSeconds, 0, LongestAd>},
    {"debugMode", &Settings::debugMode},
    {"debugAccountId", &Settings::debugAccountId},
    {"debugAccountToken", &Settings::debugAccountToken},
    {"debugAccountCode", &Settings::debugAccountCode},
};

// The Read overloads convert nothing: the text "1" is no number and 1 is no truth value. On a
// mismatch they return false and leave the value alone.
bool Read(const Json& json, std::string& value) {
    if (!json.is_string())
        return false;
    value = json.get<std::string>();
    return true;
}

bool Read(const Json& json, bool& value) {
    if (!json.is_boolean())
        return false;
    value = json.get<bool>();
    return true;
}

/// A whole number that an int holds; one beyond it is no setting's value.
bool Read(const Json& json, int& value) {
    // Large unsigned numbers must be caught before the signed conversion below:
    // 18446744073709551615 would turn into -1 there and pass as an int. A number written as 1.0 is
    // no integer to the parser and is refused too.
    if (!json.is_number_integer() || (json.is_number_unsigned() && json.get<uint64_t>() > uint64_t(INT_MAX)))
        return false;
    const int64_t number = json.get<int64_t>();
    // Still needed for negative numbers: -3000000000 fits in 64 bits but not in an int.
    if (number < INT_MIN || number > INT_MAX)
        return false;
    value = static_cast<int>(number);
    return true;
}

// The parser's own messages quote the text around a fault, which may be a secret; these never do.
void Apply(const std::filesystem::path& file, Settings& settings) {
    Json root;
    std::string lastKey;
    std::set<std::string> named;
    try {
        root = Json::parse(ReadSmallFile(file, MaxFileBytes), [&](int depth, Json::parse_event_t event, Json& parsed) {
            // Depth 1 holds the names of the outermost object. Repeats must be caught during the
            // parse, because the finished object keeps just one entry for each name.
            if (depth == 1 && event == Json::parse_event_t::key) {
                lastKey = parsed.get<std::string>();
                if (!named.insert(lastKey).second)
                    throw Error("{}: the setting \"{}\" is named twice", file.string(), lastKey);
            }
            // Keeps what was parsed; false would drop it from the result.
            return true;
        });
    } catch (const Json::parse_error& error) {
        throw Error("{}: not JSON at byte {}", file.string(), error.byte);
    } catch (const Json::exception&) {
        // A number too large for any type: the last key read is the setting that holds it.
        throw Error("{}: the setting \"{}\" holds a number out of range", file.string(), lastKey);
    }
    // A list or a bare number is valid JSON too, but has no setting names to look up.
    if (!root.is_object())
        throw Error("{}: expected an object of settings", file.string());

    for (const auto& entry : root.items()) {
        const Key* key = std::ranges::find(Keys, entry.key(), &Key::name);
        // A misspelt name stops the load instead of quietly leaving the setting at its earlier
        // value.
        if (key == std::end(Keys))
            throw Error("{}: there is no setting \"{}\"", file.string(), entry.key());
        // The visit hands over the member pointer with its real type, which selects the overload
        // of Read. Values are stored as they are read, so a later fault leaves `settings` partly
        // changed.
        if (!std::visit([&](auto field) { return Read(entry.value(), settings.*field); }, key->field))
            throw Error("{}: the setting \"{}\" has the wrong type", file.string(), entry.key());
    }
    // After all of the file, since a setting may depend on another: a port is needed only with "useTcp".
    for (const Key& key : Keys) {
        // Covers the whole table, not just the names in this file, so values from an earlier file
        // or from the defaults must hold as well.
        if (const std::string problem = key.check ? key.check(settings) : ""; !problem.empty())
            throw Error("{}: the setting \"{}\" {}", file.string(), key.name, problem);
    }
}

// Reads both files in its constructor, so a fault in either one is thrown at the first use of the
// settings and no half-read object is left behind.
struct Loaded {
    Loaded() {
        // This file has to pass all checks by itself, before the second one is read; the second
        // cannot mend it.
        Apply(Assets::Require("Data/deployment", ".json").path, settings);
        // Replaces only the settings it names. A file with just "serverUrl" keeps all the others,
        // and one that turns on "useTcp" may rely on the host and port read before.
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

// Gives the same object that Deployment returns, so a change shows in later reads at once. The
// checks are not run again, and the caller must keep their rules.
DeploymentSettings& EditDeployment() {
    return loaded->settings;
}

} // namespace GameMain
