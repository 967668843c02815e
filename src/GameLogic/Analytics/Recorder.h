#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Services/Analytics.h"

/// The one way to record analytics. These are its operations; features use the named events of VemtRecord.h.
namespace GameLogic::VemtRecord {

/// Sends the events that were recorded so far, and from now on each at once. The ad manager calls it after the consent.
void Init();
bool IsVemtRecordInit();

/// To the event analytics, and unless the debug mode is on, to the other services that are asked for.
void Record(std::string_view event, const Properties& properties, bool toAppAnalytics, bool toAttribution);

/// To the event analytics only, unless a remote filter drops the event by version or by country.
void RecordToThinkingData(std::string_view event, const Properties& properties = {});
/// The next event of that name carries the time since now.
void StartTimeEvent(std::string_view event);
void UserSet(const Properties& properties);
void UserSetOnce(const Properties& properties);

/// With every value as a text. Waits until the service is ready.
void RecordToAppAnalytics(std::string_view event, const Properties& properties = {{"record", "1"}});
/// With the values as they are, and without waiting.
void LogToAppAnalytics(std::string_view event, const Properties& parameters);
/// For the app analytics; nothing while it is not ready.
void SetUserId(const std::string& id);

/// Sends the token that the mapping asset has for the event, if any.
void RecordToAttribution(std::string_view event, const Properties& properties = {});
/// Once in the life of the install.
void RecordToAttributionOnce(const std::string& token);

/// The device's GUID is the guest's login and the source of the save's key, so a service only ever gets this of it.
std::string HashGuid(std::string_view guid);

} // namespace GameLogic::VemtRecord

/// Starts the event analytics, and tells who it takes this install for.
namespace GameLogic::ThinkingDataHelper {

void Init();
std::string GetDistinctId();
std::string GetDeviceId();
bool GetSimulator();
void UpdateAccountId(std::string_view deviceGuid);

} // namespace GameLogic::ThinkingDataHelper
