/*
 * Gives names to the request paths and content types used with the game server, as null-terminated
 * arrays fixed at compile time. The texts are an agreement with the server, so a constant can be
 * renamed freely but its text cannot change on this side alone.
 */
#pragma once

/// The paths of the game server's HTTP interface, before `HttpManager::GetPath` adds the version group.
namespace GameProto::HttpConstant {

inline constexpr char URL_App_Version_Check[] = "/app_version_check";
inline constexpr char URL_Sync_Time[] = "/sync_time";
inline constexpr char URL_USAGE_CHECK[] = "/usage_check";
// The server knows this path as login, whatever the constant is called.
inline constexpr char URL_User_Init[] = "/login";
inline constexpr char URL_GLOBAL_CONFIG[] = "/global_config";
inline constexpr char URL_SHOP_CODE_EXCHANGE[] = "/shop_code_exchange";
inline constexpr char URL_SHOP_CODE_REPORT[] = "/shop_code_report";
inline constexpr char URL_UP_USER_NAME[] = "/up_user_name";
inline constexpr char URL_UP_USER_AVATAR[] = "/up_user_avatar";
inline constexpr char URL_SYNC_USER_INFO[] = "/sync_user_info";
inline constexpr char URL_UP_CHANGE_LANGUAGE[] = "/change_language";
inline constexpr char URL_ARCHIEVE_PULL[] = "/arch_pull";
inline constexpr char URL_ARCHIEVE_PUSH[] = "/arch_push";
inline constexpr char URL_MAILLIST_GET[] = "/mail_list";
inline constexpr char URL_MAILLIST_DELETE[] = "mail_delete";

// JsonContent marks a body of JSON text, BinaryContent one of raw bytes.
inline constexpr char JsonContent[] = "application/json";
inline constexpr char BinaryContent[] = "application/octet-stream";

} // namespace GameProto::HttpConstant
