/*
 * Keeps the list of playing sounds and works out by its own clock when each one ends; a device, if
 * there is one, is only told what to do. `PlaySound` finds the group, reads the clip's length from
 * its Ogg file, makes room and adds an entry. `Update` then counts the entry down in each
 * animation phase, moves its fade, passes on a changed volume and drops it at its end. Serial ids
 * rise with each call, so the id of an ended sound finds nothing.
 */
#include "Platform/Audio/SoundComponent.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/Files.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Resource/Assets.h"

#include <algorithm>
#include <cstdint>

namespace Platform {
namespace {

constexpr std::string_view ClipExtension = ".ogg";
constexpr float LowestPitch = 0.1f;
constexpr float HighestPitch = 4;

PerRun<SoundComponent> sounds;

std::string ClipAsset(std::string_view name) {
    return fmt::format("Audio/{}", name);
}

// Goes from the last byte, the most significant, to the first: the bytes 44 AC 00 00 give 0xAC44,
// or 44100.
std::uint64_t LittleEndian(std::string_view bytes) {
    std::uint64_t number = 0;
    for (auto byte = bytes.rbegin(); byte != bytes.rend(); ++byte)
        number = number << 8 | static_cast<unsigned char>(*byte);
    return number;
}

/// Needs no decoder: the first packet names the sample rate, and the last page counts the samples. Only the file's
/// head and tail are read, as a page is at most 65,307 bytes long: a piece of music is a megabyte or more, and the
/// frame that starts it waited for all of it to be read.
std::optional<float> OggSeconds(const std::filesystem::path& path) {
    using namespace std::string_view_literals;
    // The rate follows the packet's type and name (7 bytes), the version (4) and the channel count
    // (1). The sample count follows the page's "OggS" (4), version (1) and flags (1).
    constexpr size_t RateOffset = 12, RateSize = 4, CountOffset = 6, CountSize = 8;
    constexpr size_t HeadBytes = 4096, TailBytes = 65536;

    std::error_code failure;
    const std::uintmax_t size = std::filesystem::file_size(path, failure);
    std::string head, tail;
    // For a file of up to 69,632 bytes the two parts would overlap or run past its ends, so it is
    // read once and serves as both.
    if (!failure && size > HeadBytes + TailBytes) {
        head = ReadFilePart(path, 0, HeadBytes);
        tail = ReadFilePart(path, size - TailBytes, TailBytes);
    } else {
        head = tail = ReadFile(path);
    }

    const size_t header = head.find("\1vorbis"sv);
    // The `sv` suffix keeps the zero byte, the page's version, in the pattern; a plain literal
    // would end before it.
    const size_t lastPage = tail.rfind("OggS\0"sv);
    if (header == head.npos || lastPage == tail.npos || header + RateOffset + RateSize > head.size() ||
        lastPage + CountOffset + CountSize > tail.size())
        return std::nullopt;
    const std::uint64_t rate = LittleEndian(std::string_view(head).substr(header + RateOffset, RateSize));
    if (rate == 0)
        return std::nullopt;
    return static_cast<float>(LittleEndian(std::string_view(tail).substr(lastPage + CountOffset, CountSize))) /
           static_cast<float>(rate);
}

float HeardVolume(const PlayingSound& sound) {
    return sound.group->mute ? 0 : std::clamp(sound.params.volume * sound.group->volume * sound.fade, 0.0f, 1.0f);
}

} // namespace

// Playing sounds hold pointers into `_groups`, so the list must not grow or be reordered after
// this.
SoundComponent::SoundComponent() : _groups{{"Music", 2, true}, {"Sound", 24}, {"UISound", 12}} {
    Engine::On(Phase::Animation).Connect(this, [this] { Update(Time::RealDelta()); });
    Engine::PauseChanged().Connect(this, [this](bool paused) { SetPaused(paused); });
}

SoundComponent& SoundComponent::Instance() {
    return *sounds;
}

SoundGroup* SoundComponent::GetSoundGroup(std::string_view name) {
    const auto found = std::ranges::find(_groups, name, &SoundGroup::name);
    return found == _groups.end() ? nullptr : &*found;
}

std::optional<float> SoundComponent::ClipLength(const std::string& asset) {
    const auto [entry, isNew] = _clipLengths.try_emplace(asset);
    // A failed lookup is kept as well, so a missing clip is searched for and warned about only
    // once.
    if (isNew)
        if (const AssetFile* file = Assets::Find(ClipAsset(asset), ClipExtension))
            entry->second = OggSeconds(file->path);
    if (isNew && !entry->second)
        Log::Warning("The clip {} is missing or is not Ogg Vorbis", ClipAsset(asset));
    return entry->second;
}

bool SoundComponent::MakeRoom(const SoundGroup& group, int priority) {
    // A sound on its way out is the first to go, whatever its priority.
    const auto rank = [](const PlayingSound& sound) { return std::pair(sound.fadeSpeed >= 0, sound.params.priority); };
    const PlayingSound* lowest = nullptr;
    int count = 0;
    for (const PlayingSound& sound : _playing) {
        if (sound.group != &group)
            continue;
        ++count;
        // The strict comparison keeps the earlier of two equals, which is the older, as `_playing`
        // is in order of start.
        if (!lowest || rank(sound) < rank(*lowest))
            lowest = &sound;
    }
    // In a full group a new sound of priority 0 replaces a lowest one of 0 but not one of 1, while
    // a sound fading out yields to any. `StopSound` erases the entry that `lowest` points to, so
    // it must not be read afterwards.
    return count < group.voices ||
           (lowest && rank(*lowest) <= std::pair(true, priority) && StopSound(lowest->serialId));
}

int SoundComponent::PlaySound(std::string_view asset, std::string_view group, const PlaySoundParams& params) {
    PlayingSound sound{
        .serialId = ++_lastSerialId, .asset = std::string(asset), .group = GetSoundGroup(group), .params = params};
    if (!sound.group)
        Log::Warning("There is no sound group \"{}\" to play {} in", group, asset);
    const std::optional<float> length = ClipLength(sound.asset);
    // `MakeRoom` comes last because it may stop another sound, which must not happen for one that
    // cannot play.
    if (!sound.group || !length || !MakeRoom(*sound.group, params.priority))
        return sound.serialId;

    sound.params.pitch = std::clamp(params.pitch, LowestPitch, HighestPitch);
    sound.params.startTime = std::clamp(params.startTime, 0.0f, *length);
    // A clip of 10 seconds begun at 4 with pitch 2 has 3 seconds left. The clamped pitch is above
    // zero, so the division holds.
    sound.secondsLeft = (*length - sound.params.startTime) / sound.params.pitch;
    if (params.fadeInSeconds > 0) {
        sound.fade = 0;
        sound.fadeSpeed = 1 / params.fadeInSeconds;
    }
    sound.volume = HeardVolume(sound);
    if (_device) {
        _device->Play({sound.serialId, Assets::Require(ClipAsset(asset), ClipExtension).path, sound.volume,
                       sound.params.pitch, sound.params.startTime, params.loop, sound.group->music});
        if (_paused)
            _device->SetPaused(true);
    }
    return _playing.emplace_back(std::move(sound)).serialId;
}

void SoundComponent::PrepareSound(std::string_view asset, AudioDevice::Ahead ahead) {
    if (const AssetFile* clip = _device ? Assets::Find(ClipAsset(asset), ClipExtension) : nullptr)
        _device->Prepare(clip->path, ahead);
}

bool SoundComponent::StopSound(int serialId, float fadeOutSeconds) {
    const auto sound = std::ranges::find(_playing, serialId, &PlayingSound::serialId);
    if (sound == _playing.end())
        return false;
    if (fadeOutSeconds > 0 && sound->fade > 0) {
        // Starts from the present fade, so a sound caught halfway through its fade-in still ends
        // on time: 0.5 over 2 seconds gives -0.25 a second.
        sound->fadeSpeed = -sound->fade / fadeOutSeconds;
        return true;
    }
    if (_device)
        _device->Stop(serialId);
    _playing.erase(sound);
    return true;
}

void SoundComponent::StopAllSounds(float fadeOutSeconds) {
    // Goes through a copy, as `StopSound` erases from `_playing`.
    for (const PlayingSound& sound : std::vector(_playing))
        StopSound(sound.serialId, fadeOutSeconds);
}

bool SoundComponent::IsPlaying(int serialId) const {
    return std::ranges::find(_playing, serialId, &PlayingSound::serialId) != _playing.end();
}

void SoundComponent::SetPaused(bool paused) {
    _paused = paused;
    if (_device)
        _device->SetPaused(paused);
}

void SoundComponent::Update(float seconds) {
    // Neither the remaining time nor the fades move during a pause, which keeps them in step with
    // the held device.
    if (_paused)
        return;
    // Ids are collected first, since stopping a sound inside the loop would erase from the list
    // being walked.
    std::vector<int> silenced;
    for (PlayingSound& sound : _playing) {
        sound.secondsLeft -= seconds;
        sound.fade = std::clamp(sound.fade + sound.fadeSpeed * seconds, 0.0f, 1.0f);
        // Stores the new volume and compares it with the old one, so the device is called only on
        // a change, whether from a fade, the group's volume or its mute.
        if (std::exchange(sound.volume, HeardVolume(sound)) != HeardVolume(sound) && _device)
            _device->SetVolume(sound.serialId, HeardVolume(sound));
        // The sign of the speed tells a finished fade-out from a fade-in that still stands at 0.
        if ((sound.fadeSpeed < 0 && sound.fade == 0) || (sound.params.boundTo && !sound.params.boundTo->IsAlive()))
            silenced.push_back(sound.serialId);
    }
    for (const int serialId : silenced)
        StopSound(serialId);
    // The device lags a little, so it is left to play the last samples out.
    std::erase_if(_playing, [](const PlayingSound& sound) { return !sound.params.loop && sound.secondsLeft <= 0; });
}

} // namespace Platform
