/*
 * Saves values, restarts the engine and reads them back, from the two shared stores and from one
 * opened directly. SaveSoon hands the writing to another thread, while Save returns only when the
 * outcome is known; the tests check that newer contents win, failed writes stay pending and
 * damaged files are set aside.
 */
#include "Platform/Storage/KeyValueStore.h"

#include "Platform/Core/Files.h"
#include "Support/StoreSyncs.h"
#include "Support/TestEngine.h"

#include <gmock/gmock.h>

#include <chrono>

namespace Testing {
namespace {

using KeyValueStoreTest = EngineTest;

TEST_F(KeyValueStoreTest, TheTwoStoresOutlastARestartApart) {
    Preferences().SetString("name", "Quill 羊");
    Settings().SetFloat("volume", 0.35f);
    Settings().SetBool("gone", true);
    Settings().Remove("gone");
    Restart();
    // Exact equality: the float has to survive its way through text unchanged.
    EXPECT_EQ(Settings().GetFloat("volume"), 0.35f);
    EXPECT_FALSE(Settings().Has("gone"));
    Settings().RemoveAll();
    Restart();
    EXPECT_FALSE(Settings().Has("volume"));
    EXPECT_EQ(Preferences().GetString("name"), "Quill 羊");
    // The stored text is no number, so the fallback of 7 is returned.
    EXPECT_EQ(Preferences().GetInt("name", 7), 7);
    using std::filesystem::perms;
    // Only the owner may read or write the file.
    EXPECT_EQ(status(dataFolder.Path() / "preferences.json").permissions(), perms::owner_read | perms::owner_write);
}

TEST_F(KeyValueStoreTest, WhatIsSavedSoonIsOnDiskOnceTheNextSaveReturnsAndAFailedWriteStaysPending) {
    Settings().SetInt("level", 3);
    Settings().SaveSoon();
    Settings().SetInt("level", 4);
    Settings().SaveSoon();
    // A write of level 3 may still be under way here. Save must not return before 4 is on disk.
    EXPECT_TRUE(Settings().Save());
    EXPECT_THAT(ReadFile(dataFolder.Path() / "settings.json"), testing::HasSubstr(R"("level": "4")"));

    // A file stands where the store's folder should be.
    const std::filesystem::path folder = dataFolder.Path() / "taken";
    WriteFileAtomically(folder, "");
    KeyValueStore store(folder / "store.json");
    store.SetInt("level", 5);
    store.SaveSoon();
    EXPECT_FALSE(store.Save()) << "the change is still pending";
    std::filesystem::remove(folder);
    std::filesystem::create_directory(folder);
    // Nothing was set since the failed Save, so this one writes only because the change was still
    // pending.
    EXPECT_TRUE(store.Save());
    EXPECT_THAT(ReadFile(folder / "store.json"), testing::HasSubstr(R"("level": "5")"));
}

TEST_F(KeyValueStoreTest, ABurstOfSavesSoonNeverWaitsForTheDiskAndTheLatestIsWrittenByTheEnd) {
    // Each sync as slow as a slow card's.
    using namespace std::chrono;
    // One sync takes 300 ms, so the limit of 150 ms below is exceeded if the loop waits for even
    // one.
    const StoreSyncs syncs(milliseconds(300));
    const auto start = steady_clock::now();
    for (int level = 1; level <= 6; ++level) {
        Settings().SetInt("level", level);
        Settings().SaveSoon();
    }
    EXPECT_LT(steady_clock::now() - start, milliseconds(150)) << "a frame waited for the disk";
    EXPECT_EQ(syncs.OnThisThread(), 0);

    Restart(); // a quit, which waits for the writing
    EXPECT_EQ(Settings().GetInt("level"), 6);
    // One write may already be under way with an early level; the levels after it collapse into a
    // single further write of 6.
    EXPECT_LE(syncs.All(), 2) << "contents that wait are replaced by newer ones, and never written";
    EXPECT_EQ(syncs.OnThisThread(), 0) << "the end had nothing left to write";
}

TEST_F(KeyValueStoreTest, EveryDamagedFileIsKeptAndItsContentIsNotLogged) {
    // The first content breaks off in the middle, the second is well-formed but holds a list where
    // a string belongs. The second gets a number in its name because the first kept file is still
    // there.
    const std::pair<const char*, const char*> cases[] = {{R"({"guid": "secret)", "preferences.json.damaged"},
                                                         {R"({"guid": ["secret"]})", "preferences.json.damaged2"}};
    for (const auto& [content, keptAs] : cases) {
        // The store reads its file on first use after a restart. The file must therefore be in
        // place, and the log captured, before Preferences is called.
        Restart();
        WriteFileAtomically(dataFolder.Path() / "preferences.json", content);
        const LogCapture log;
        Preferences().SetInt("new", 1);
        EXPECT_TRUE(Preferences().Save());
        EXPECT_EQ(ReadFile(dataFolder.Path() / keptAs), content);
        EXPECT_TRUE(log.Contains("is damaged"));
        EXPECT_FALSE(log.Contains("secret"));
    }
}

} // namespace
} // namespace Testing
