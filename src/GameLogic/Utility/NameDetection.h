#pragma once

#include "GameBase/Singleton.h"

#include <memory>
#include <vector>

namespace re2 {
class RE2;
}

namespace GameLogic {

/// The tests of a name that the player has typed. Texts are UTF-8; white space and letter case are Unicode's.
class NameDetection : public Singleton<NameDetection> {
public:
    NameDetection();
    ~NameDetection() override;

    /// Without white space at the ends, and with one space for each run of it inside.
    static std::string TrimSpace(std::string_view name);
    /// White space, and most of the punctuation of ASCII.
    static bool ContainsForbiddenChars(std::string_view input);
    /// Whether it is nothing but ASCII letters, digits, hyphens, underscores and white space, and not empty.
    static bool IsNormalChar(std::string_view name);

    /// Whether the name is a line of "cmn_bad_word", or a pattern of "cmn_bad_word_regex" occurs in it, in any case.
    bool ExistBadWord(std::string_view name);
    /// Loads each list that is still empty. Blank lines are skipped; so are invalid patterns, with a warning.
    void PreLoadBadWordConfig();

private:
    std::vector<std::unique_ptr<re2::RE2>> _fullMatch;
    std::vector<std::unique_ptr<re2::RE2>> _regexMatch;
};

} // namespace GameLogic
