/*
 * Feeds pointer, key, text and wheel input and steps frames to see when it appears and when it is
 * gone, checks which addresses reach the attached shell, and checks that a data folder admits one
 * holder at a time. Fed input shows only after the next step, so each test feeds first, then
 * steps, then reads.
 */
#include "Platform/Core/Error.h"
#include "Platform/Host/DataFolder.h"
#include "Platform/Host/Input.h"
#include "Platform/Host/Shell.h"
#include "Support/TestEngine.h"

#include <gmock/gmock.h>

namespace Testing {
namespace {

using HostTest = EngineTest;

TEST_F(HostTest, AQuickTapIsSeenOverTwoFramesWhereItHappened) {
    Step(3);
    // All four calls come before the first step, yet they are spread over three frames: pressed at
    // (10, 20), released at (12, 20), and only then moved to (500, 500). Neither the press nor the
    // release is lost.
    Input::FeedPointerDown({10, 20});
    Input::FeedPointerMove({11, 20});
    Input::FeedPointerUp({12, 20});
    Input::FeedPointerMove({500, 500});
    EXPECT_FALSE(Input::PointerHeld());

    Step();
    EXPECT_TRUE(Input::PointerPressed());
    EXPECT_EQ(Input::PointerPosition(), Vec2(10, 20));
    Step();
    EXPECT_FALSE(Input::PointerPressed());
    EXPECT_TRUE(Input::PointerReleased());
    EXPECT_EQ(Input::PointerPosition(), Vec2(12, 20));
    Step();
    EXPECT_FALSE(Input::PointerReleased());
    EXPECT_EQ(Input::PointerPosition(), Vec2(500, 500));
}

TEST_F(HostTest, InputLastsOneFrameWhetherOrNotItIsRead) {
    Input::FeedText("毛");
    Input::FeedKey(Key::Backspace);
    Input::FeedWheel({0, 1});
    Input::FeedWheel({0, 2});
    Step();
    ASSERT_EQ(Input::Keystrokes().size(), 2u);
    EXPECT_EQ(Input::Keystrokes()[0].text, "毛");
    EXPECT_TRUE(Input::KeyPressed(Key::Backspace));
    EXPECT_EQ(Input::Wheel(), Vec2(0, 3));

    Input::FeedKey(Key::Escape);
    Input::FeedPointerDown({1, 1});
    // The first step takes in the press and the key; after the second both are gone, while the
    // pointer stays held.
    Step(2);
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_FALSE(Input::PointerPressed());
    EXPECT_TRUE(Input::Keystrokes().empty());
}

TEST_F(HostTest, OpensOnlyWebAndMailAddresses) {
    struct RecordingShell : Shell {
        std::string ReadClipboard() override { return {}; }
        void WriteClipboard(const std::string&) override {}
        // Returns true for an address that is not empty, so a false result for one of those comes
        // from OpenUrl, and the list shows what was passed on.
        bool Open(const std::string& url) override { return !opened.emplace_back(url).empty(); }
        std::vector<std::string> opened;
    } shell;
    Shell::Attach(shell);

    for (const char* url : {"", "file:///etc/passwd", "/bin/sh", "--help", "https://a.example/\nb"})
        EXPECT_FALSE(OpenUrl(url)) << url;
    EXPECT_TRUE(OpenUrl("https://a.example/terms"));
    EXPECT_TRUE(OpenUrl("mailto:a@a.example"));
    EXPECT_THAT(shell.opened, testing::ElementsAre("https://a.example/terms", "mailto:a@a.example"));
}

TEST(DataFolderTest, IsHeldByOneGameAtATime) {
    const TempFolder temp;
    const auto path = temp.Path() / "new/data";
    {
        const DataFolder first(path);
        EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms::owner_all);
        EXPECT_THAT([&] { DataFolder second(path); },
                    testing::ThrowsMessage<Error>(testing::HasSubstr("already running")));
        // Deleting the file that it holds lets no second game in: the folder itself is held too.
        std::filesystem::remove(path / "lock");
        EXPECT_THAT([&] { DataFolder second(path); },
                    testing::ThrowsMessage<Error>(testing::HasSubstr("already running")));
    }
    EXPECT_NO_THROW(DataFolder again(path));
    // The lock has to be there again as a plain file, under which no folder can be made.
    EXPECT_THROW(DataFolder underAFile(path / "lock/data"), Error);
}

} // namespace
} // namespace Testing
