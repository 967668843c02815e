/*
 * Parses the tab-separated assets into one map from key to texts and answers lookups from it. An
 * entry's texts stand in the order of Languages(), and the current language is an index into that
 * list, so a translation is the found entry's text at that index. The check made on each line at
 * loading is what keeps that index in range.
 */
#include "Platform/Text/Localization.h"

#include "Platform/Core/Files.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/PerRun.h"
#include "Platform/Core/Strings.h"
#include "Platform/Host/Locale.h"
#include "Platform/Resource/Assets.h"

#include <algorithm>
#include <map>

namespace Platform::Localization {
namespace {

std::string Unescape(std::string_view source) {
    std::string text(source);
    for (std::size_t at = 0; (at = text.find("\\n", at)) != text.npos;)
        text.replace(at, 2, "\n");
    return text;
}

struct Texts {
    Texts() {
        for (const AssetFile& file : Assets::List("Localization", ".tsv")) {
            const std::string content = ReadFile(file.path);
            int number = 0;
            for (const std::string_view line : Split(content, '\n')) {
                // Blank and comment lines count too, so that a reported number is the line's place
                // in the file.
                ++number;
                if (const char* fault = Add(line))
                    Log::Error("{}", errors.emplace_back(fmt::format("{}.tsv:{}: {}", file.name, number, fault)));
            }
        }
    }

    /// Answers what is wrong with the line, if anything.
    const char* Add(std::string_view line) {
        if (Trim(line).empty() || line.starts_with('#'))
            return nullptr;
        const auto columns = Split(line, '\t');
        // With two languages a line needs exactly three columns, none of them empty. This is
        // checked before the map is touched, so a refused line leaves no entry behind.
        if (columns.size() != Languages().size() + 1 || std::ranges::any_of(columns, &std::string_view::empty))
            return "a line holds a key and one text for each language";
        // The first line with a key wins, also across files; a later one is reported and its texts
        // are dropped.
        const auto [entry, added] = byKey.try_emplace(std::string(columns[0]));
        if (!added)
            return "the key has a text already";
        std::transform(columns.begin() + 1, columns.end(), std::back_inserter(entry->second), Unescape);
        return nullptr;
    }

    std::map<std::string, std::vector<std::string>, std::less<>> byKey;
    std::vector<std::string> errors;
};

struct State {
    std::size_t language = 0;
    Signal<> languageChanged;
    std::set<std::string> missingKeys;
};

PerRun<Texts> texts;
PerRun<State> state;

} // namespace

const std::vector<std::string>& Languages() {
    static const std::vector<std::string> languages{std::string(English), std::string(ChineseTraditional)};
    return languages;
}

const std::string& CurrentLanguage() {
    return Languages()[state->language];
}

bool SetLanguage(std::string_view language) {
    const std::size_t index = std::ranges::find(Languages(), language) - Languages().begin();
    if (index == Languages().size())
        return false;
    // The index is replaced before the signal fires, so listeners that call Translate get the new
    // language. Choosing the current language again succeeds without a signal.
    if (std::exchange(state->language, index) != index)
        state->languageChanged();
    return true;
}

Signal<>& LanguageChanged() {
    return state->languageChanged;
}

std::string_view DeviceLanguage() {
    return Locale::OfDevice().language == "zh" ? ChineseTraditional : English;
}

bool Has(std::string_view key) {
    return texts->byKey.contains(key);
}

std::string Translate(std::string_view key) {
    if (const auto found = texts->byKey.find(key); found != texts->byKey.end())
        return found->second[state->language];
    // The insertion tells whether the key is new, so a missing key is warned about once. A blank
    // key is returned without being recorded.
    if (!Trim(key).empty() && state->missingKeys.emplace(key).second)
        Log::Warning("There is no text for the key \"{}\"", key);
    return std::string(key);
}

const std::set<std::string>& MissingKeys() {
    return state->missingKeys;
}

const std::vector<std::string>& SourceErrors() {
    return texts->errors;
}

} // namespace Platform::Localization
