#pragma once

#include "GameBase/StringUtils.h"
#include "Platform/Storage/KeyValueStore.h"

/// 64-bit numbers in a key-value store, as decimal text.
namespace GameMain::SettingComponentExtend {

/// `defaultValue` stands only for a text that is no number: a missing key reads as 0.
inline int64_t GetLong(const KeyValueStore& setting, std::string_view settingName, int64_t defaultValue = 0) {
    return StringUtils::ParseLong(setting.GetString(settingName, "0")).value_or(defaultValue);
}

inline void SetLong(KeyValueStore& setting, std::string_view settingName, int64_t value) {
    setting.SetString(settingName, std::to_string(value));
}

} // namespace GameMain::SettingComponentExtend
