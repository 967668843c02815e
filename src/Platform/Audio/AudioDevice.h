#pragma once

#include <filesystem>
#include <memory>

namespace Platform {

/// What turns clips into sound. Groups, fades and the life of a sound are decided above it, in `SoundComponent`, so
/// the game behaves alike with and without a device. Calls about a voice that has ended are ignored.
class AudioDevice {
public:
    struct Voice {
        int id = 0;
        std::filesystem::path file;
        float volume = 1; ///< 0..1
        float pitch = 1;  ///< Playing speed: 2 is an octave up and half as long.
        float startTime = 0;
        bool loop = false;
        /// A long piece, of which one is heard at a time: when two are fading, the old gives way to the new.
        bool music = false;
    };

    virtual ~AudioDevice() = default;

    /// Decodes a clip on another thread ahead of its first play, such as the one that a dialog plays as it opens,
    /// which then waits only for what is left of that. A device that has nothing to decode ignores it.
    virtual void Prepare(const std::filesystem::path& file) {}
    virtual void Play(const Voice& voice) = 0;
    virtual void SetVolume(int voiceId, float volume) = 0;
    virtual void Stop(int voiceId) = 0;
    virtual void SetPaused(bool paused) = 0;
};

/// Opens the system's default output; gives null, after a line in the log, when there is none.
std::unique_ptr<AudioDevice> OpenSpeakers();

} // namespace Platform
