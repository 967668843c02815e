/*
 * Builds the time zone text and the login body, and lists the wire names of the larger bodies with
 * the members they belong to. The time zone is filled in on construction, so Get sets only the
 * rest.
 */
#include "GameProto/Network/Http/AccountBodies.h"

#include "GameBase/Utils.h"

#include <fmt/format.h>

#include <ctime>

namespace GameProto {

std::string TimeZoneText(int secondsEastOfUtc) {
    // The sign is taken off before dividing, so hours and minutes both come out positive: -12600
    // gives 210 minutes and "GMT-03:30". Seconds short of a full minute are dropped.
    const int minutes = std::abs(secondsEastOfUtc) / 60;
    return fmt::format("GMT{}{:02}:{:02}", secondsEastOfUtc < 0 ? '-' : '+', minutes / 60, minutes % 60);
}

NetRequest::NetRequest() {
    // tzset sets the global `timezone`, which counts seconds west of UTC; hence the minus sign
    // below.
    tzset();
    time_zone = TimeZoneText(static_cast<int>(-timezone));
}

UserInitRequest UserInitRequest::Get(int loginType, std::string thirdUserId, std::string thirdToken) {
    UserInitRequest request;
    request.login_type = loginType;
    request.country = Utils::GetCurrentRegionName();
    request.third_user_id = std::move(thirdUserId);
    request.third_token = std::move(thirdToken);
    return request;
}

RecordFields UserInitRequest::Fields() {
    return {{"time_zone", &time_zone},
            {"login_type", &login_type},
            {"country", &country},
            {"third_user_id", &third_user_id},
            {"third_token", &third_token}};
}

RecordFields GetServerResponse::Fields() {
    return {{"server_ip", &server_ip},         {"server_port", &server_port},   {"token", &token},
            {"server_status", &server_status}, {"announcement", &announcement}, {"user_id", &user_id},
            {"need_push_db", &need_push_db}};
}

} // namespace GameProto
