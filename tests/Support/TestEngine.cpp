/*
 * Runs an engine by hand on temporary folders, advancing it one fixed frame at a time. The folders
 * are declared before the options and the engine, so they exist when the engine starts and are
 * removed after it has ended.
 */
#include "Support/TestEngine.h"

#include "Platform/Core/Files.h"
#include "Platform/Core/Time.h"
#include "Platform/Scene/Templates.h"

#include <cstdlib>

extern const char* const QuillHollowSourceFolder;

namespace Testing {

std::filesystem::path SourceFolder() {
    return QuillHollowSourceFolder;
}

std::filesystem::path BuildFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

TempFolder::TempFolder() {
    std::string pattern = std::filesystem::temp_directory_path() / "quill-hollow-XXXXXX";
    // mkdtemp replaces the six X in place, so the pattern then holds the folder's real name.
    if (!mkdtemp(pattern.data()))
        throw Error("Cannot make {}", pattern);
    _path = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The error code keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(_path, ignored);
}

LogCapture::LogCapture() {
    Log::SetObserver([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
}

LogCapture::~LogCapture() {
    // The observer holds a pointer to this object, so it must not outlive it.
    Log::SetObserver({});
}

bool LogCapture::Contains(std::string_view text) const {
    return std::ranges::any_of(lines, [text](const std::string& line) { return line.find(text) != line.npos; });
}

EngineTest::EngineTest()
    : options{dataFolder.Path(),
              {BuildFolder() / "assets", SourceFolder() / "tests/assets", assetFolder.Path()},
              1,
              StartTime},
      engine(options) {}

void EngineTest::Step(int frames) {
    for (int i = 0; i < frames; ++i)
        engine->Step(FrameSeconds);
}

void EngineTest::StepSeconds(float seconds) {
    // Rounds to whole frames: 0.4 seconds are 24, and less than half a frame is none.
    Step(static_cast<int>(std::lround(seconds / FrameSeconds)));
}

bool EngineTest::StepUntil(const std::function<bool()>& condition, float maxSeconds) {
    // The condition is tested before the time limit, so one that comes true in the last frame
    // still counts.
    for (const double end = Time::RealNow() + maxSeconds; !condition(); Step()) {
        if (Time::RealNow() >= end)
            return false;
    }
    return true;
}

void EngineTest::Restart() {
    // Read while the old engine still lives; without it the new run would start at the old
    // options' time again.
    if (engine)
        options.wallClock = WallClock::UnixSeconds();
    engine.emplace(options);
}

void EngineTest::WriteAsset(const std::filesystem::path& relativePath, std::string_view content) {
    WriteFileAtomically(assetFolder.Path() / relativePath, content);
}

Ref<Node> EngineTest::Build(std::string_view xml, Ref<Node> parent) {
    return Templates::Instantiate(DataNode::Parse(xml, "test.xml"), parent);
}

} // namespace Testing
