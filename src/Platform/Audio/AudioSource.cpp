/*
 * Plays a node's clip through `SoundComponent` and keeps the serial id of the sound it started
 * last, with 0 for none.
 */
#include "Platform/Audio/AudioSource.h"

#include "Platform/Audio/SoundComponent.h"

namespace Platform {

void AudioSource::Describe(Fields& fields) {
    fields("clip", _clip)("group", _group)("volume", _volume)("loop", _loop)("playOnAwake", _playOnAwake);
}

void AudioSource::OnEnable() {
    if (_playOnAwake)
        Play();
}

void AudioSource::Play() {
    Stop();
    if (_clip.empty())
        return;
    _serialId =
        SoundComponent::Instance().PlaySound(_clip, _group, {.loop = _loop, .volume = _volume, .boundTo = Owner(this)});
}

void AudioSource::Stop() {
    // The id is cleared as it is read, so a repeated stop asks nothing of the component.
    if (const int id = std::exchange(_serialId, 0))
        SoundComponent::Instance().StopSound(id);
}

bool AudioSource::IsPlaying() const {
    return _serialId > 0 && SoundComponent::Instance().IsPlaying(_serialId);
}

REGISTER_COMPONENT(AudioSource);

} // namespace Platform
