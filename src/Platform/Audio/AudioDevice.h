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

    /// How far ahead of its first play a clip is prepared.
    enum class Ahead {
        /// Within a frame or two, such as the sound that a dialog plays as it opens: a thread of the frames' own
        /// priority, which the play then waits for only as long as decoding would take.
        Soon,
        /// A second or more, such as a win's fanfare at the end of its panel's opening: a thread that works ahead
        /// (`WorkAhead`), at the lowest priority, which takes no core from the frames.
        Later,
    };

    /// Decodes a clip on another thread ahead of its first play. A device that has nothing to decode ignores it.
    virtual void Prepare(const std::filesystem::path& file, Ahead ahead = Ahead::Soon) {}
    virtual void Play(const Voice& voice) = 0;
    virtual void SetVolume(int voiceId, float volume) = 0;
    virtual void Stop(int voiceId) = 0;
    virtual void SetPaused(bool paused) = 0;
};

/// Opens the system's default output; gives null, after a line in the log, when there is none.
std::unique_ptr<AudioDevice> OpenSpeakers();

} // namespace Platform
