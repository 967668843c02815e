#include "Platform/Audio/AudioDevice.h"
#include "Platform/Core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <span>
#include <utility>
#include <vector>

namespace Platform {
namespace {

constexpr int SampleRate = 44100;
constexpr int BufferFrames = 1024;
constexpr int ChannelCount = 48;

using StereoFrame = std::array<Sint16, 2>;

/// The mixer cannot change pitch or start inside a clip, so such a voice plays a copy made for it. A loop is turned
/// around its starting point rather than cut, to stay whole.
std::vector<StereoFrame> Resample(std::span<const StereoFrame> clip, const AudioDevice::Voice& voice) {
    const size_t first = std::min(static_cast<size_t>(voice.startTime * SampleRate), clip.size());
    const size_t length = voice.loop ? clip.size() : clip.size() - first;
    std::vector<StereoFrame> copy(static_cast<size_t>(static_cast<double>(length) / voice.pitch));
    for (size_t i = 0; i < copy.size(); ++i) {
        const double position = static_cast<double>(i) * voice.pitch;
        const size_t index = first + static_cast<size_t>(position);
        const StereoFrame& from = clip[index % clip.size()];
        const StereoFrame& to = clip[(index + 1) % clip.size()];
        for (size_t side = 0; side < from.size(); ++side)
            copy[i][side] =
                static_cast<Sint16>(from[side] + (to[side] - from[side]) * (position - std::floor(position)));
    }
    return copy;
}

int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

/// Plays looping music as it is decoded; decoding a whole piece first would stall the game for half a second.
///
/// The mixer has one such stream, so two pieces cannot overlap. It plays the louder at the difference of their volumes:
/// a cross-fade becomes a fade to silence, where the pieces change, and back.
class MusicStream {
public:
    void Add(const AudioDevice::Voice& voice) {
        _voices.push_back(voice);
        Refresh();
    }

    void SetVolume(int voiceId, float volume) {
        if (const auto voice = std::ranges::find(_voices, voiceId, &AudioDevice::Voice::id); voice != _voices.end()) {
            voice->volume = volume;
            Refresh();
        }
    }

    void Remove(int voiceId) {
        if (std::erase_if(_voices, [&](const auto& voice) { return voice.id == voiceId; }) > 0)
            Refresh();
    }

private:
    void Refresh() {
        if (_voices.empty())
            return _music.reset();
        // Among equals (all muted, say) the oldest plays on.
        const auto loudest = std::ranges::max_element(_voices, {}, &AudioDevice::Voice::volume);
        float volume = loudest->volume;
        for (const AudioDevice::Voice& other : _voices)
            volume -= other.id == loudest->id ? 0 : other.volume;
        Mix_VolumeMusic(MixerVolume(volume));
        if (std::exchange(_playingId, loudest->id) == loudest->id)
            return;
        _music.reset(Mix_LoadMUS(loudest->file.c_str()));
        if (!_music || Mix_FadeInMusicPos(_music.get(), -1, 0, loudest->startTime) != 0)
            Log::Error("Cannot play the music {}: {}", loudest->file.string(), Mix_GetError());
    }

    std::vector<AudioDevice::Voice> _voices; // Oldest first.
    std::unique_ptr<Mix_Music, decltype(&Mix_FreeMusic)> _music{nullptr, &Mix_FreeMusic};
    int _playingId = -1;
};

class Speakers final : public AudioDevice {
public:
    Speakers() { Mix_AllocateChannels(ChannelCount); }

    ~Speakers() override {
        Mix_HaltChannel(-1);
        _clips.clear();
        _stream = MusicStream();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void Play(const Voice& voice) override {
        if (voice.music && voice.loop && voice.pitch == 1)
            return _stream.Add(voice);

        Mix_Chunk* chunk = Load(voice.file);
        const int index = Mix_GroupAvailable(-1);
        if (!chunk || index < 0)
            return;

        Channel& channel = _channels[static_cast<size_t>(index)];
        channel = {.voiceId = voice.id, .samples = {}, .chunk = {}};
        if (voice.pitch != 1 || voice.startTime > 0) {
            const auto* frames = reinterpret_cast<const StereoFrame*>(chunk->abuf);
            channel.samples = Resample({frames, chunk->alen / sizeof(StereoFrame)}, voice);
            channel.chunk.abuf = reinterpret_cast<Uint8*>(channel.samples.data());
            channel.chunk.alen = static_cast<Uint32>(channel.samples.size() * sizeof(StereoFrame));
            channel.chunk.volume = MIX_MAX_VOLUME;
            chunk = &channel.chunk;
        }
        Mix_Volume(index, MixerVolume(voice.volume));
        Mix_PlayChannel(index, chunk, voice.loop ? -1 : 0);
    }

    void SetVolume(int voiceId, float volume) override {
        _stream.SetVolume(voiceId, volume);
        if (const int index = ChannelOf(voiceId); index < ChannelCount)
            Mix_Volume(index, MixerVolume(volume));
    }

    void Stop(int voiceId) override {
        _stream.Remove(voiceId);
        if (const int index = ChannelOf(voiceId); index < ChannelCount)
            Mix_HaltChannel(index);
    }

    void SetPaused(bool paused) override {
        paused ? Mix_Pause(-1) : Mix_Resume(-1);
        paused ? Mix_PauseMusic() : Mix_ResumeMusic();
    }

private:
    struct Channel {
        int voiceId = -1;
        std::vector<StereoFrame> samples;
        Mix_Chunk chunk{};
    };

    int ChannelOf(int voiceId) const {
        return static_cast<int>(std::ranges::find(_channels, voiceId, &Channel::voiceId) - _channels.begin());
    }

    Mix_Chunk* Load(const std::filesystem::path& file) {
        const auto [entry, isNew] = _clips.try_emplace(file, nullptr, &Mix_FreeChunk);
        if (isNew) {
            entry->second.reset(Mix_LoadWAV(file.c_str()));
            if (!entry->second)
                Log::Error("Cannot decode the clip {}: {}", file.string(), Mix_GetError());
        }
        return entry->second.get();
    }

    std::map<std::filesystem::path, std::unique_ptr<Mix_Chunk, decltype(&Mix_FreeChunk)>> _clips;
    std::array<Channel, ChannelCount> _channels;
    MusicStream _stream;
};

} // namespace

std::unique_ptr<AudioDevice> OpenSpeakers() {
    const bool hasDriver = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    // No change of format is allowed, so that decoded clips are always 16-bit stereo at our rate.
    if (hasDriver && Mix_OpenAudioDevice(SampleRate, AUDIO_S16SYS, 2, BufferFrames, nullptr, 0) == 0)
        return std::make_unique<Speakers>();

    Log::Info("No audio device ({}); the game is silent", SDL_GetError());
    if (hasDriver)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
}

} // namespace Platform
