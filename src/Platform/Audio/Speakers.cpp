#include "Platform/Audio/AudioDevice.h"
#include "Platform/Core/Error.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/SharedLibrary.h"
#include "Platform/Core/WorkAhead.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <sched.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <map>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace Platform {
namespace {

constexpr int SampleRate = 44100;
constexpr int BufferFrames = 1024;
constexpr int ChannelCount = 48;

using StereoFrame = std::array<Sint16, 2>;

/// The sound library, loaded when the speakers are opened: with the decoders that it needs it is more than a dozen
/// libraries, which the first frame need not wait for.
struct MixerLibrary {
    SharedLibrary library{"libSDL2_mixer-2.0.so.0"};
#define QH_MIXER_FUNCTION(name) decltype(&::name) name = library.Find<decltype(&::name)>(#name)
    QH_MIXER_FUNCTION(Mix_OpenAudioDevice);
    QH_MIXER_FUNCTION(Mix_Init);
    QH_MIXER_FUNCTION(Mix_CloseAudio);
    QH_MIXER_FUNCTION(Mix_Quit);
    QH_MIXER_FUNCTION(Mix_AllocateChannels);
    QH_MIXER_FUNCTION(Mix_GroupAvailable);
    QH_MIXER_FUNCTION(Mix_LoadWAV);
    QH_MIXER_FUNCTION(Mix_FreeChunk);
    QH_MIXER_FUNCTION(Mix_PlayChannel);
    QH_MIXER_FUNCTION(Mix_HaltChannel);
    QH_MIXER_FUNCTION(Mix_Volume);
    QH_MIXER_FUNCTION(Mix_Pause);
    QH_MIXER_FUNCTION(Mix_Resume);
    QH_MIXER_FUNCTION(Mix_LoadMUS);
    QH_MIXER_FUNCTION(Mix_FreeMusic);
    QH_MIXER_FUNCTION(Mix_FadeInMusicPos);
    QH_MIXER_FUNCTION(Mix_VolumeMusic);
    QH_MIXER_FUNCTION(Mix_PauseMusic);
    QH_MIXER_FUNCTION(Mix_ResumeMusic);
#undef QH_MIXER_FUNCTION
};

/// Throws, naming the library, when it cannot be loaded.
const MixerLibrary& Mixer() {
    static const MixerLibrary library;
    return library;
}

template <auto Release>
struct Releaser {
    void operator()(auto* handle) const { (Mixer().*Release)(handle); }
};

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
///
/// Every call that the mixer has for music takes the lock that its own thread holds while it mixes, and that thread
/// holds it the longer whenever it waits for a core: a cross-fade, which changes the volume in each frame, kept a frame
/// of the way home waiting for it by several milliseconds on a busy machine. So those calls are made on a thread of
/// the stream's own, which takes what the frames asked for last (the piece, its volume, whether it is paused) as soon
/// as the mixer lets it, within a buffer of the mixer's thread.
///
/// Nor does a frame wait for that thread: it leaves what it asks for in a box that the thread empties, and wakes it,
/// with no lock that both take. With a lock and a condition to wake the thread on, which the thread held while it
/// woke, the frame that started a level's music once spent 3.2 ms in waking it on a busy machine.
class MusicStream {
public:
    MusicStream() : _thread([this](std::stop_token stop) { Run(stop); }) {}

    ~MusicStream() {
        _thread.request_stop();
        Wake();
        _thread.join();
        const std::unique_ptr<Wanted> untaken(_box.exchange(nullptr));
    }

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

    void SetPaused(bool paused) {
        _wanted.paused = paused;
        ++_wanted.pauseSerial;
        Send();
    }

private:
    /// What the mixer is to play. No piece while `id` is below zero.
    struct Wanted {
        int id = -1;
        std::filesystem::path file;
        float startTime = 0;
        int volume = 0;
        bool paused = false;
        /// Rises with each pause or resume, each of which is passed on.
        std::uint64_t pauseSerial = 0;
    };

    void Refresh() {
        if (_voices.empty()) {
            _wanted.id = -1;
            return Send();
        }
        // Among equals (all muted, say) the oldest plays on.
        const auto loudest = std::ranges::max_element(_voices, {}, &AudioDevice::Voice::volume);
        float volume = loudest->volume;
        for (const AudioDevice::Voice& other : _voices)
            volume -= other.id == loudest->id ? 0 : other.volume;
        _wanted.volume = MixerVolume(volume);
        if (_wanted.id != loudest->id)
            std::tie(_wanted.id, _wanted.file, _wanted.startTime) =
                std::tuple(loudest->id, loudest->file, loudest->startTime);
        Send();
    }

    /// Puts the whole of what is wanted in the box, in place of what the thread has not taken yet, and wakes it.
    void Send() {
        const std::unique_ptr<Wanted> untaken(_box.exchange(std::make_unique<Wanted>(_wanted).release()));
        Wake();
    }

    void Wake() {
        _posted.fetch_add(1);
        _posted.notify_one();
    }

    void Run(const std::stop_token& stop) {
#ifdef SCHED_BATCH
        // Woken, it waits for a core of its own, or for the frame's next pause, rather than taking the frame's.
        const sched_param standard{};
        sched_setscheduler(0, SCHED_BATCH, &standard);
#endif
        Wanted applied;
        std::unique_ptr<Mix_Music, Releaser<&MixerLibrary::Mix_FreeMusic>> music;
        for (std::uint32_t seen = 0;;) {
            _posted.wait(seen);
            // What was sent up to this count is in the box by now: each send fills it before it counts.
            seen = _posted.load();
            if (stop.stop_requested())
                break;
            const std::unique_ptr<Wanted> taken(_box.exchange(nullptr));
            if (!taken)
                continue;
            Wanted& wanted = *taken;
            if (wanted.id < 0) {
                music.reset();
            } else {
                if (wanted.volume != applied.volume || wanted.id != applied.id)
                    Mixer().Mix_VolumeMusic(wanted.volume);
                if (wanted.id != applied.id) {
                    music.reset(Mixer().Mix_LoadMUS(wanted.file.c_str()));
                    if (!music || Mixer().Mix_FadeInMusicPos(music.get(), -1, 0, wanted.startTime) != 0)
                        Log::Error("Cannot play the music {}: {}", wanted.file.string(), SDL_GetError());
                }
            }
            if (wanted.pauseSerial != applied.pauseSerial)
                wanted.paused ? Mixer().Mix_PauseMusic() : Mixer().Mix_ResumeMusic();
            applied = std::move(wanted);
        }
        // What the library keeps for this thread (its last error, say) is freed only by the thread itself.
        SDL_TLSCleanup();
    }

    std::vector<AudioDevice::Voice> _voices; // Oldest first.
    /// What the frames want, kept by them; the latest copy of it that the thread has not taken, owned by the box.
    Wanted _wanted;
    std::atomic<Wanted*> _box = nullptr;
    /// Counts the sends, so that the thread sleeps until one comes.
    std::atomic<std::uint32_t> _posted = 0;
    /// Last, so that it starts once the rest is made.
    std::jthread _thread;
};

class Speakers final : public AudioDevice {
public:
    Speakers() {
        Mixer().Mix_AllocateChannels(ChannelCount);
        // The mixer opens a format's decoder with the first clip or piece of it, and then adds it to lists of its own
        // without a lock: two clips decoded at once on other threads, or one beside the music's thread, could grow
        // those lists together and tear the heap. The game's clips and music are Ogg Vorbis (WAV is open from the
        // start), so that is opened here, before any thread decodes.
        if ((Mixer().Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
            Log::Warning("The sound library cannot decode Ogg Vorbis: {}", SDL_GetError());
    }

    ~Speakers() override {
        Mixer().Mix_HaltChannel(-1);
        for (auto& [file, decoding] : _decoding)
            Mixer().Mix_FreeChunk(decoding.get().chunk);
        for (std::future<Decoded>& decoding : _late)
            Mixer().Mix_FreeChunk(decoding.get().chunk);
        // What a thread ahead has begun is let end before the mixer closes; what none has, none will.
        for (auto& [file, job] : _decodingAhead) {
            while (!job->Claim() && !job->IsReady())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (job->IsReady())
                job->Take();
        }
        _decodingAhead.clear();
        _clips.clear();
        _stream.reset();
        Mixer().Mix_CloseAudio();
        Mixer().Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void Prepare(const std::filesystem::path& file, Ahead ahead) override {
        if (_clips.contains(file) || _decoding.contains(file) || _decodingAhead.contains(file))
            return;
        // What the library keeps for a thread (the error of a clip that fails, say) is freed only by the thread
        // itself, and these threads end once their work is done: each frees it before.
        if (ahead == Ahead::Soon)
            return void(_decoding.emplace(file, std::async(std::launch::async, [file] {
                                              Decoded decoded = Decode(file);
                                              SDL_TLSCleanup();
                                              return decoded;
                                          })));
        const auto job = std::make_shared<WorkAhead::Job<OwnedChunk>>([file] { return DecodeOwned(file); });
        WorkAhead::Post([job] {
            job->Run();
            SDL_TLSCleanup();
        });
        _decodingAhead.emplace(file, job);
    }

    void Play(const Voice& voice) override {
        if (voice.music && voice.loop && voice.pitch == 1)
            return _stream->Add(voice);

        Mix_Chunk* chunk = Load(voice.file);
        const int index = Mixer().Mix_GroupAvailable(-1);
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
        Mixer().Mix_Volume(index, MixerVolume(voice.volume));
        Mixer().Mix_PlayChannel(index, chunk, voice.loop ? -1 : 0);
    }

    void SetVolume(int voiceId, float volume) override {
        _stream->SetVolume(voiceId, volume);
        if (const int index = ChannelOf(voiceId); index < ChannelCount)
            Mixer().Mix_Volume(index, MixerVolume(volume));
    }

    void Stop(int voiceId) override {
        _stream->Remove(voiceId);
        if (const int index = ChannelOf(voiceId); index < ChannelCount)
            Mixer().Mix_HaltChannel(index);
    }

    void SetPaused(bool paused) override {
        paused ? Mixer().Mix_Pause(-1) : Mixer().Mix_Resume(-1);
        _stream->SetPaused(paused);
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

    struct Decoded {
        Mix_Chunk* chunk = nullptr;
        std::string error;
    };

    static bool IsReady(const std::future<Decoded>& decoding) {
        return decoding.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }

    /// Safe on any thread: it changes nothing that playing reads, and the decoders were opened with the speakers.
    static Decoded Decode(const std::filesystem::path& file) {
        Mix_Chunk* chunk = Mixer().Mix_LoadWAV(file.c_str());
        return {chunk, chunk ? "" : SDL_GetError()};
    }

    using ChunkPtr = std::unique_ptr<Mix_Chunk, Releaser<&MixerLibrary::Mix_FreeChunk>>;
    /// A clip decoded on a thread ahead, which frees itself when a frame that decoded it too throws it away.
    struct OwnedChunk {
        ChunkPtr chunk;
        std::string error;
    };

    static OwnedChunk DecodeOwned(const std::filesystem::path& file) {
        Decoded decoded = Decode(file);
        return {ChunkPtr(decoded.chunk), std::move(decoded.error)};
    }

    Mix_Chunk* Load(const std::filesystem::path& file) {
        std::erase_if(_late, [](std::future<Decoded>& decoding) {
            const bool isDone = IsReady(decoding);
            if (isDone)
                Mixer().Mix_FreeChunk(decoding.get().chunk);
            return isDone;
        });
        const auto [entry, isNew] = _clips.try_emplace(file);
        if (isNew) {
            // A clip still decoding is decoded here too: a thread that only now gets a core would keep the frame
            // longer than decoding it does.
            Decoded decoded;
            std::future<Decoded> stillDecoding;
            if (const auto decoding = _decoding.find(file); decoding != _decoding.end()) {
                if (IsReady(decoding->second))
                    decoded = decoding->second.get();
                else
                    stillDecoding = std::move(decoding->second);
                _decoding.erase(decoding);
            }
            if (const auto job = _decodingAhead.find(file); job != _decodingAhead.end()) {
                // Done, or done here when no thread ahead has begun it or the one that has gets no core.
                OwnedChunk owned = job->second->Take();
                decoded = {owned.chunk.release(), std::move(owned.error)};
                _decodingAhead.erase(job);
            }
            if (!decoded.chunk)
                decoded = Decode(file);
            if (stillDecoding.valid()) {
                // The mixer now and then fails a clip that it decodes beside another thread decoding the same one:
                // then the thread's, once done, rather than a clip silent for the rest of the run.
                if (decoded.chunk)
                    _late.push_back(std::move(stillDecoding));
                else
                    decoded = stillDecoding.get();
            }
            entry->second.reset(decoded.chunk);
            if (!entry->second)
                Log::Error("Cannot decode the clip {}: {}", file.string(), decoded.error);
        }
        return entry->second.get();
    }

    std::map<std::filesystem::path, ChunkPtr> _clips;
    /// Clips decoding on other threads for `Prepare`, until their first play takes them.
    std::map<std::filesystem::path, std::future<Decoded>> _decoding;
    /// Of those, what was decoded again before it was done, which goes once it is.
    std::vector<std::future<Decoded>> _late;
    /// Clips prepared further ahead, on the threads that work ahead, until their first play takes them.
    std::map<std::filesystem::path, std::shared_ptr<WorkAhead::Job<OwnedChunk>>> _decodingAhead;
    std::array<Channel, ChannelCount> _channels;
    std::optional<MusicStream> _stream{std::in_place};
};

} // namespace

std::unique_ptr<AudioDevice> OpenSpeakers() {
    try {
        Mixer();
    } catch (const Error& error) {
        Log::Info("No sound ({}); the game is silent", error.what());
        return nullptr;
    }
    const bool hasDriver = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    // No change of format is allowed, so that decoded clips are always 16-bit stereo at our rate.
    if (hasDriver && Mixer().Mix_OpenAudioDevice(SampleRate, AUDIO_S16SYS, 2, BufferFrames, nullptr, 0) == 0)
        return std::make_unique<Speakers>();

    Log::Info("No audio device ({}); the game is silent", SDL_GetError());
    if (hasDriver)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
}

} // namespace Platform
