// Damaged content of the story, the chapters, the store and the passes, by seeded random edits: the loaders say which
// file and where, and the game played on it neither crashes nor hangs nor loses the save.

#include "Platform/Core/Files.h"
#include "Platform/Scene/Scene.h"
#include "Support/GameLogic/DamageTest.h"
#include "Support/GameLogic/Mutator.h"

#include <chrono>

namespace Testing {
namespace {

namespace fs = std::filesystem;

class ContentMutationTest : public DamageTest, public testing::WithParamInterface<AssetKind> {
protected:
    std::vector<AssetFile> FilesOf(const AssetKind& kind) {
        std::vector<AssetFile> files;
        std::ranges::copy_if(Assets::List(kind.folder, kind.extension), std::back_inserter(files), kind.belongs);
        return files;
    }

    /// Loads `content` in the place of the file in a run of its own, and gives what was said against it: the error
    /// thrown and the faults reported. Nothing when it loaded.
    std::vector<std::string> ErrorsOf(const AssetKind& kind, const AssetFile& file, const std::string& content) {
        const std::string relative = file.name + kind.extension;
        WriteAsset(relative, content);
        Restart();
        std::vector<std::string> errors;
        try {
            kind.load(file.name);
        } catch (const std::exception& error) {
            errors.emplace_back(error.what());
        }
        std::ranges::move(TakeFaults(), std::back_inserter(errors));
        fs::remove(assetFolder.Path() / relative);
        return errors;
    }

    /// The file's name without its folders, then the kind's place.
    static bool NamesItsPlace(const AssetKind& kind, const AssetFile& file, const std::string& error) {
        const std::string stem = fs::path(file.name).filename().string();
        return Says(error, stem + ".*" + kind.place);
    }
};

TEST_P(ContentMutationTest, EveryErrorOfADamagedFileNamesTheFileAndThePlace) {
    constexpr int Rounds = 300;
    constexpr auto LongestRound = std::chrono::seconds(5); // Of real time, under the sanitizers too.
    const AssetKind& kind = GetParam();
    const std::vector<AssetFile> files = FilesOf(kind);
    ASSERT_FALSE(files.empty());
    for (const AssetFile& file : files)
        ASSERT_TRUE(ErrorsOf(kind, file, ReadFile(file.path)).empty()) << file.name << " does not load as it is";

    Mutator mutated(29);
    int refused = 0;
    for (int round = 0; round < Rounds; ++round) {
        const AssetFile& file = files[mutated.Below(files.size())];
        const auto start = std::chrono::steady_clock::now();
        const std::vector<std::string> errors = ErrorsOf(kind, file, mutated(ReadFile(file.path)));
        EXPECT_LT(std::chrono::steady_clock::now() - start, LongestRound) << "round " << round << ", " << file.name;
        refused += !errors.empty();
        for (const std::string& error : errors)
            EXPECT_TRUE(NamesItsPlace(kind, file, error)) << "round " << round << ", " << file.name << ": " << error;
    }
    // Most damage shows: a check that let all of it pass would prove nothing above.
    EXPECT_GT(refused, Rounds / 4);
}

TEST_P(ContentMutationTest, TheGameOnADamagedFileNeitherCrashesNorHangsNorLosesTheSave) {
    constexpr int Rounds = 12;
    constexpr auto LongestRound = std::chrono::seconds(60); // Some 5 s under the sanitizers.
    const AssetKind& kind = GetParam();
    ASSERT_NO_FATAL_FAILURE(MakeRicherSave());
    ASSERT_TRUE(Launch());
    const std::string progress = Progress();
    const std::vector<AssetFile> files = FilesOf(kind);
    engine.reset();

    Mutator mutated(2029);
    for (int round = 0; round < Rounds; ++round) {
        const AssetFile& file = files[mutated.Below(files.size())];
        const std::string relative = file.name + kind.extension;
        WriteAsset(relative, mutated(ReadFile(file.path)));
        const auto start = std::chrono::steady_clock::now();
        if (LaunchHome()) {
            for (const auto& visit : kind.visits)
                Visit(visit); // It may not open, or not end: there is no more to it than that.
        } else {
            const std::string shown = TextAt("UILoadTip/Dialog/Panel/Detail");
            EXPECT_TRUE(NamesItsPlace(kind, file, shown)) << "round " << round << ", the failure box shows " << shown;
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, LongestRound) << "round " << round << ", " << file.name;
        TakeFaults();
        engine.reset();

        fs::remove(assetFolder.Path() / relative);
        ASSERT_TRUE(Launch()) << "round " << round << ", " << file.name;
        EXPECT_EQ(Progress(), progress) << "round " << round << ", " << file.name;
        engine.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ContentMutationTest, testing::ValuesIn(Kinds()),
                         [](const testing::TestParamInfo<AssetKind>& info) { return info.param.name; });

} // namespace
} // namespace Testing
