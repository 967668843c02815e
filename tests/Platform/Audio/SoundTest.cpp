#include "Platform/Audio/SoundComponent.h"
#include "Platform/Core/Files.h"
#include "Platform/Resource/Assets.h"
#include "Support/TestEngine.h"

#include <SDL.h>
#include <dlfcn.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <future>
#include <thread>

namespace Testing {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using Voices = std::map<int, AudioDevice::Voice>;

struct RecordingDevice : AudioDevice {
    explicit RecordingDevice(Voices& heard, std::vector<std::string>& prepared) : voices(heard), prepared(prepared) {}
    void Prepare(const std::filesystem::path& file, Ahead ahead) override {
        prepared.push_back(file.filename().string() + (ahead == Ahead::Later ? " later" : ""));
    }
    void Play(const Voice& voice) override { voices[voice.id] = voice; }
    void SetVolume(int id, float volume) override { voices.at(id).volume = volume; }
    void Stop(int id) override { voices.erase(id); }
    void SetPaused(bool) override {}

    Voices& voices;
    std::vector<std::string>& prepared;
};

class SoundTest : public EngineTest {
protected:
    SoundTest() {
        // Just the two headers that give the length: 256 samples at 256 a second.
        WriteAsset("Audio/second.ogg", "\1vorbis\0\0\0\0\1\0\1\0\0OggS\0\4\0\1\0\0\0\0\0\0"s);
        sounds.SetDevice(std::make_unique<RecordingDevice>(voices, prepared));
    }

    Voices voices;
    std::vector<std::string> prepared;
    SoundComponent& sounds = SoundComponent::Instance();
};

TEST_F(SoundTest, ASoundLastsItsClipOverItsPitchAndWaitsOutAPause) {
    const int plain = sounds.PlaySound("second", "Sound");
    const int high = sounds.PlaySound("second", "Sound", {.pitch = 2});
    const int loop = sounds.PlaySound("second", "Sound", {.loop = true});
    EXPECT_FALSE(sounds.IsPlaying(sounds.PlaySound("missing", "Sound")));
    EXPECT_FALSE(sounds.IsPlaying(sounds.PlaySound("second", "Missing")));
    StepSeconds(0.6f);
    EXPECT_FALSE(sounds.IsPlaying(high));
    engine->SetPaused(true);
    StepSeconds(2);
    engine->SetPaused(false);
    EXPECT_TRUE(sounds.IsPlaying(plain));
    StepSeconds(0.5f);
    EXPECT_FALSE(sounds.IsPlaying(plain));
    EXPECT_TRUE(sounds.IsPlaying(loop));
}

TEST_F(SoundTest, ALongClipLastsWhatItsLastPageCounts) {
    // 256 samples a second; a page of 256 samples well inside, and the last page's 768 beyond the reach of the first
    // packet's block.
    const std::string filler(150'000, 'x');
    WriteAsset("Audio/long.ogg", "\1vorbis\0\0\0\0\1\0\1\0\0"s + filler + "OggS\0\4\0\1\0\0\0\0\0\0"s + filler +
                                     "OggS\0\4\0\3\0\0\0\0\0\0"s + std::string(1000, 'y'));
    const int clip = sounds.PlaySound("long", "Sound");
    StepSeconds(2.9f);
    EXPECT_TRUE(sounds.IsPlaying(clip));
    StepSeconds(0.2f);
    EXPECT_FALSE(sounds.IsPlaying(clip));
}

TEST_F(SoundTest, AClipIsPreparedOnTheDeviceAheadOfItsPlayAndAnUnknownOneIsPassedOver) {
    sounds.PrepareSound("second");
    sounds.PrepareSound("missing");
    sounds.PrepareSound("second", AudioDevice::Ahead::Later);
    EXPECT_THAT(prepared, ElementsAre("second.ogg", "second.ogg later"));
    EXPECT_TRUE(voices.empty());
}

TEST_F(SoundTest, FadesGroupVolumeAndMuteReachTheDevice) {
    SoundGroup& group = *sounds.GetSoundGroup("Music");
    group.volume = 0.5f;
    const int music = sounds.PlaySound("second", "Music", {.loop = true, .volume = 0.8f, .fadeInSeconds = 1});
    EXPECT_EQ(voices.at(music).volume, 0);
    Step(30);
    EXPECT_NEAR(voices.at(music).volume, 0.2f, 1e-3f);
    group.mute = true;
    Step(60);
    EXPECT_EQ(voices.at(music).volume, 0);
    group.mute = false;
    sounds.StopSound(music, 1);
    Step(45);
    EXPECT_NEAR(voices.at(music).volume, 0.1f, 1e-3f);
    Step(16);
    EXPECT_TRUE(voices.empty());
    EXPECT_FALSE(sounds.StopSound(music));
}

TEST_F(SoundTest, AFullGroupDropsTheFadingThenTheLowest) {
    const auto play = [this](int priority) { return sounds.PlaySound("second", "Music", {.priority = priority}); };
    const int high = play(9), low = play(1);
    EXPECT_FALSE(sounds.IsPlaying(play(0)));
    const int equal = play(1);
    EXPECT_FALSE(voices.contains(low));
    sounds.StopSound(high, 1);
    EXPECT_TRUE(sounds.IsPlaying(play(0)));
    EXPECT_FALSE(voices.contains(high));
    EXPECT_TRUE(voices.contains(equal));
}

/// Speakers that write what they play into a file, beside a square wave of 100 samples up and 100 down, as 16-bit mono
/// at 44,100 a second.
struct RecordingSpeakers {
    RecordingSpeakers() {
        std::string wave = "RIFF\xb4\1\0\0WAVEfmt \x10\0\0\0\1\0\1\0\x44\xac\0\0\x88\x58\1\0\2\0\x10\0data\x90\1\0\0"s;
        for (int i = 0; i < 200; ++i)
            wave += i < 100 ? "\0\x20"s : "\0\xe0"s;
        std::ofstream(square, std::ios::binary) << wave;
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
        speakers = OpenSpeakers();
        unsetenv("SDL_AUDIODRIVER");
    }

    /// Once at least `bytes` more have been written, and the speakers closed.
    std::string Heard(std::uintmax_t bytes) {
        for (const auto before = file_size(recording); file_size(recording) < before + bytes;)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        speakers.reset();
        return ReadFile(recording);
    }

    const TempFolder folder;
    const std::filesystem::path square = folder.Path() / "square.wav";
    const std::filesystem::path recording = folder.Path() / "out.raw";
    std::unique_ptr<AudioDevice> speakers;
};

TEST(SpeakersTest, APitchedLoopPlaysWithoutASeam) {
    RecordingSpeakers out;
    ASSERT_TRUE(out.speakers);
    out.speakers->Play({.id = 1, .file = out.square, .volume = 0.5f, .pitch = 2, .loop = true});
    const std::string heard = out.Heard(20000);
    const size_t start = heard.find("\0\x10"s);
    ASSERT_LT(start, heard.size());
    for (size_t frame = 0; frame < 2000; ++frame)
        ASSERT_EQ(heard.at(start + frame * 4 + 1), frame % 100 < 50 ? '\x10' : '\xf0') << frame;
}

TEST(SpeakersTest, AClipPreparedOnTheThreadsAheadPlaysWholeAndClosingWaitsForWhatTheyHaveBegun) {
    RecordingSpeakers out;
    ASSERT_TRUE(out.speakers);
    out.speakers->Prepare(out.square, AudioDevice::Ahead::Later);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    out.speakers->Play({.id = 1, .file = out.square, .volume = 0.5f});
    // Closed while a thread ahead may be decoding it.
    std::filesystem::copy_file(out.square, out.folder.Path() / "copy.wav");
    out.speakers->Prepare(out.folder.Path() / "copy.wav", AudioDevice::Ahead::Later);
    const std::string heard = out.Heard(20000);
    const size_t start = heard.find("\0\x10"s);
    ASSERT_LT(start, heard.size());
    for (size_t frame = 0; frame < 200; ++frame)
        ASSERT_EQ(heard.at(start + frame * 4 + 1), frame < 100 ? '\x10' : '\xf0') << frame;
    EXPECT_EQ(heard.find("\0\x10"s, start + 800), std::string::npos);
}

// What the sound library keeps for a thread (its last error among it) is freed only by that thread; a thread that
// decodes a clip ahead and then ends must free it, or each such clip leaks it for the rest of the run.
TEST(SpeakersTest, AThreadThatDecodesAClipAheadLeavesNothingOfItselfBehind) {
    RecordingSpeakers out;
    ASSERT_TRUE(out.speakers);
    const std::filesystem::path soon = out.folder.Path() / "soon.ogg", later = out.folder.Path() / "later.ogg";
    std::ofstream(soon) << "OggS not a clip";
    std::ofstream(later) << "OggS not a clip either";
    out.speakers->Prepare(soon, AudioDevice::Ahead::Soon);
    out.speakers->Prepare(later, AudioDevice::Ahead::Later);
    // Long enough for both threads to have failed the clips and ended.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    out.speakers->Play({.id = 1, .file = soon});
    out.speakers->Play({.id = 2, .file = later});
    out.speakers->Play({.id = 3, .file = out.square, .volume = 0.5f});
    // The leak checker that the sanitizing builds run at exit tells; here the clip that decodes still plays.
    const std::string heard = out.Heard(20000);
    EXPECT_NE(heard.find("\0\x10"s), std::string::npos);
}

TEST(SpeakersTest, AFadeOfTheMusicDoesNotWaitForTheMixersThread) {
    RecordingSpeakers out;
    ASSERT_TRUE(out.speakers);
    out.speakers->Play({.id = 1, .file = out.square, .loop = true, .music = true});
    // The lock that the mixer's thread holds while it mixes: held here until the volume has been set, or for long.
    SDL_AudioDeviceID device = 2;
    while (device < 64 && SDL_GetAudioDeviceStatus(device) == SDL_AUDIO_STOPPED)
        ++device;
    ASSERT_LT(device, 64u);
    std::promise<void> locked, set;
    std::atomic<bool> released = false;
    std::thread holder([&] {
        SDL_LockAudioDevice(device);
        locked.set_value();
        set.get_future().wait_for(std::chrono::seconds(10));
        released = true;
        SDL_UnlockAudioDevice(device);
        SDL_TLSCleanup();
    });
    locked.get_future().wait();
    out.speakers->SetVolume(1, 0.5f);
    EXPECT_FALSE(released);
    set.set_value();
    holder.join();
    // Then heard at half the square wave's height.
    const std::string heard = out.Heard(40000);
    const size_t start = heard.find("\0\x10"s);
    ASSERT_LT(start, heard.size());
    for (size_t frame = 0; frame < 2000; ++frame)
        ASSERT_THAT(heard.at(start + frame * 4 + 1), testing::AnyOf('\x10', '\xf0')) << frame;
}

/// How many formats the mixer has opened for clips and for music. It adds to those lists without a lock.
std::pair<int, int> OpenedDecoders() {
    void* mixer = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (!mixer)
        throw Error("The speakers have not loaded the mixer");
    const auto count = [&](const char* name) { return reinterpret_cast<int (*)()>(dlsym(mixer, name))(); };
    std::pair<int, int> opened{count("Mix_GetNumChunkDecoders"), count("Mix_GetNumMusicDecoders")};
    dlclose(mixer);
    return opened;
}

using ShippedClipsTest = EngineTest;

// Clips are decoded on several threads at once, and the music's on its own: were the first clip of a format to open
// its decoder there, two threads could grow the mixer's lists together and tear the heap.
TEST_F(ShippedClipsTest, TheSpeakersOpenTheDecoderOfTheGamesClipsBeforeAnyIsDecoded) {
    RecordingSpeakers out;
    ASSERT_TRUE(out.speakers);
    const std::pair<int, int> opened = OpenedDecoders();
    const std::filesystem::path clip = Assets::Require("Audio/audio_plot_door", ".ogg").path;
    out.speakers->Prepare(clip, AudioDevice::Ahead::Soon);
    out.speakers->Play({.id = 1, .file = clip, .volume = 0.5f});
    EXPECT_EQ(OpenedDecoders(), opened);
    // And the clip is heard.
    const std::string heard = out.Heard(20000);
    EXPECT_TRUE(std::ranges::any_of(heard, [](char sample) { return sample != 0; }));
}

} // namespace
} // namespace Testing
