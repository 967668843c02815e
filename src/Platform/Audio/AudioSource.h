#pragma once

#include "Platform/Scene/Component.h"

namespace Platform {

/// A voice that belongs to a node: it plays one clip at a time, and stops when the node is destroyed or disabled.
class AudioSource : public Component {
public:
    /// A clip `Audio/<name>.ogg`; empty for none.
    const std::string& Clip() const { return _clip; }
    void SetClip(std::string clip) { _clip = std::move(clip); }

    /// Starts the clip from its beginning, in place of what played; nothing without a clip.
    void Play();
    void Stop();
    bool IsPlaying() const;

    /// Fields: clip, group (the sound group; "Sound" by default), volume, loop, playOnAwake.
    void Describe(Fields& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override { Stop(); }

private:
    std::string _clip;
    std::string _group = "Sound";
    float _volume = 1;
    bool _loop = false;
    bool _playOnAwake = false;
    int _serialId = 0;
};

} // namespace Platform
