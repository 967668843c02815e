#pragma once

#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Scene/Node.h"

#include <gtest/gtest.h>

namespace Testing {

using namespace Platform;

/// The top of the source tree, and the folder of the running program.
std::filesystem::path SourceFolder();
std::filesystem::path BuildFolder();

/// An empty folder that is removed with this object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

/// Collects what is logged while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();

    bool Contains(std::string_view text) const;

    std::vector<std::string> lines;
};

/// A running engine with no display, a fixed seed, a stepped clock, an empty data folder, and the game's assets under
/// those of tests/assets. Every test fails on a fault that it does not take with `TakeFaults`.
class EngineTest : public testing::Test {
protected:
    static constexpr float FrameSeconds = 1.0f / 60;
    /// Wednesday 2025-01-15, 12:00 UTC.
    static constexpr std::int64_t StartTime = 1736942400;

    EngineTest();

    void Step(int frames = 1);
    void StepSeconds(float seconds);

    /// Steps until the condition holds; false when it has not after `maxSeconds`.
    [[nodiscard]] bool StepUntil(const std::function<bool()>& condition, float maxSeconds = 10);

    /// Ends the run and begins another on the same data folder; the wall clock goes on.
    void Restart();

    /// Adds or replaces an asset, such as "Templates/Box.xml", for this test. Call it before any asset is read, or
    /// `Restart` afterwards.
    void WriteAsset(const std::filesystem::path& relativePath, std::string_view content);

    /// Instantiates a template that is written in the test.
    static Ref<Node> Build(std::string_view xml, Ref<Node> parent = {});

    TempFolder dataFolder;
    TempFolder assetFolder;
    EngineOptions options;
    std::optional<Engine> engine;
};

} // namespace Testing
