/*
 * Describes each JSON body as a plain struct whose Fields pairs wire names with the addresses of
 * its members. Such a list points into the object it came from, so it must not be used after that
 * object is gone.
 */
#pragma once

#include "GameProto/Network/Http/NetResponse.h"

// The JSON bodies of the account paths. Members are named as they are on the wire.

namespace GameProto {

/// "GMT+08:00" for 28800.
std::string TimeZoneText(int secondsEastOfUtc);

struct NetRequest {
    std::string time_zone; ///< The device's, without daylight saving.

    NetRequest();
    // Not virtual: a derived request hides it and has to list time_zone again in its own Fields.
    // Called through a NetRequest reference, it gives time_zone alone.
    RecordFields Fields() { return {{"time_zone", &time_zone}}; }
};

struct GetServerRequest : NetRequest {
    std::string language;

    RecordFields Fields() { return {{"time_zone", &time_zone}, {"language", &language}}; }
};

struct UserInitRequest : NetRequest {
    int32_t login_type = 0;
    std::string country;
    std::string third_user_id;
    std::string third_token;

    // Takes the country from the device's region; the base constructor has already set time_zone.
    static UserInitRequest Get(int loginType, std::string thirdUserId, std::string thirdToken);
    RecordFields Fields();
};

struct UserInitResponse {
    std::string guid;
    int64_t user_id = 0;

    RecordFields Fields() { return {{"guid", &guid}, {"user_id", &user_id}}; }
};

struct GetServerResponse {
    std::string server_ip;
    int32_t server_port = 0;
    std::string token;
    int32_t server_status = 0;
    std::string announcement;
    int64_t user_id = 0;
    int32_t need_push_db = 0;

    RecordFields Fields();
};

struct ArchievePushResponse {
    std::string msg;

    RecordFields Fields() { return {{"msg", &msg}}; }
};
using ArchievePullResponse = ArchievePushResponse;

} // namespace GameProto
