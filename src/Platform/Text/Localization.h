#pragma once

#include "Platform/Core/Signal.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

/// Texts by key. Each line of a `Localization/*.tsv` asset is a key and its text in every language, separated by tabs;
/// `\n` is a line break and `#` starts a comment line.
namespace Platform::Localization {

inline constexpr std::string_view English = "English";
inline constexpr std::string_view ChineseTraditional = "ChineseTraditional";

/// In the order of the files' columns.
const std::vector<std::string>& Languages();

/// English until another is set.
const std::string& CurrentLanguage();

/// False, changing nothing, for a language that is not in the list.
bool SetLanguage(std::string_view language);
Signal<>& LanguageChanged();

/// The listed language closest to the device's.
std::string_view DeviceLanguage();

bool Has(std::string_view key);

/// The text in the current language, or the key itself when there is none.
std::string Translate(std::string_view key);

/// What `Translate` was asked for in vain during this run. Scripts and tests insist that there is nothing.
const std::set<std::string>& MissingKeys();

/// The malformed lines and repeated keys of the files, with file and line. Such lines are skipped.
const std::vector<std::string>& SourceErrors();

} // namespace Platform::Localization
