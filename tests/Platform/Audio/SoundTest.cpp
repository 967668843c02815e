#include "Platform/Audio/SoundComponent.h"
#include "Platform/Resource/Assets.h"
#include "Support/TestEngine.h"

#include <cstdlib>

namespace Testing {
namespace {

using namespace std::string_literals;
using Voices = std::map<int, AudioDevice::Voice>;

struct RecordingDevice : AudioDevice {
    explicit RecordingDevice(Voices& heard) : voices(heard) {}
    void Play(const Voice& voice) override { voices[voice.id] = voice; }
    void SetVolume(int id, float volume) override { voices.at(id).volume = volume; }
    void Stop(int id) override { voices.erase(id); }
    void SetPaused(bool) override {}

    Voices& voices;
};

class SoundTest : public EngineTest {
protected:
    SoundTest() {
        // Just the two headers that give the length: 256 samples at 256 a second.
        WriteAsset("Audio/second.ogg", "\1vorbis\0\0\0\0\1\0\1\0\0OggS\0\4\0\1\0\0\0\0\0\0"s);
        sounds.SetDevice(std::make_unique<RecordingDevice>(voices));
    }

    Voices voices;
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

} // namespace
} // namespace Testing
