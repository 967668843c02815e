// That no two events share an id: the bus keys its listeners by the number, so a listener of one event would be called
// with the argument of the other, cast to the wrong type.

#include "GameMain/Constant.h"
#include "Platform/Core/Files.h"
#include "Support/TestEngine.h"

#include <gmock/gmock.h>

#include <map>
#include <regex>

namespace GameMain {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

/// For each id, the events that are declared with it, as "file: name".
using Declarations = std::map<int, std::vector<std::string>>;

/// Adds every `EventId<...> Name{number}` of the text, however it is wrapped. Returns how many it found.
int Collect(const std::string& text, const std::string& where, Declarations& ids) {
    static const std::regex declaration(R"(EventId<[^;{]*>\s+(\w+)\s*\{\s*(-?\d+)\s*\})");
    int found = 0;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), declaration); match != std::sregex_iterator();
         ++match, ++found)
        ids[std::stoi((*match)[2])].push_back(where + ": " + (*match)[1].str());
    return found;
}

Declarations Repeats(Declarations ids) {
    std::erase_if(ids, [](const auto& entry) { return entry.second.size() < 2; });
    return ids;
}

TEST(EventIds, ARepeatIsFoundWhereverItIsWritten) {
    Declarations ids;
    EXPECT_EQ(Collect("inline constexpr EventId<> A{7};\n"
                      "inline constexpr EventId<const std::pair<int, int>&>\n    B{ 7 };\n"
                      "inline constexpr EventId<int> C{8};",
                      "one.h", ids),
              3);
    Collect("inline constexpr EventId<> D{8};", "two.h", ids);
    EXPECT_THAT(Repeats(ids), ElementsAre(Pair(7, ElementsAre("one.h: A", "one.h: B")),
                                          Pair(8, ElementsAre("one.h: C", "two.h: D"))));
}

TEST(EventIds, AreUniqueThroughoutTheProgram) {
    namespace fs = std::filesystem;
    const fs::path sources = Testing::SourceFolder() / "src";
    Declarations ids;
    for (const auto& entry : fs::recursive_directory_iterator(sources)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".h" && extension != ".cpp")
            continue;
        const std::string text = ReadFile(entry.path());
        const std::string where = fs::relative(entry.path(), sources).string();
        const int found = Collect(text, where, ids);
        // Each declaration is read, so that none can slip past in a form that the pattern does not know.
        int declared = 0;
        for (size_t at = 0; (at = text.find("constexpr EventId<", at)) != std::string::npos; ++at)
            ++declared;
        EXPECT_EQ(found, declared) << where;
    }
    ASSERT_THAT(ids[Events::DataReady.value], ElementsAre("GameMain/Constant.h: DataReady"));
    EXPECT_GT(ids.size(), 50u);
    EXPECT_THAT(Repeats(ids), IsEmpty());
}

} // namespace
} // namespace GameMain
