#pragma once

#include "GameBase/Singleton.h"

#include <map>
#include <memory>
#include <string>

namespace GameLogic {

/// A small model of the player that lives in the settings store, as JSON under a key that ends in the device's GUID:
/// each account on a device has its own. It is read when the proxy is made and written by `Save`.
class BaseProxy : public Object {
public:
    explicit BaseProxy(std::string_view baseName);

    /// The base name and the GUID: the key in the registry and in the store.
    const std::string& ProxyName() const { return _proxyName; }

    virtual void OnRegister() {}
    virtual void OnRemove() {}
    virtual void Clean() {}
    virtual void Save() = 0;

private:
    std::string _proxyName;
};

struct UserModel {
    std::string LoginUserGuid;
    int LoginUserId = 0;
    std::string LoginType;
    bool firstLevel1 = false;
};

/// The flags say that a group is muted.
struct SettingModel {
    bool Music = false;
    float MusicVolume = 0.3f;
    bool Sound = false;
    float SoundVolume = 1;
    bool UISound = false;
    float UISoundVolume = 1;
};

/// A model that is missing or unreadable starts from its defaults, and is stored at once.
template <class Data>
class ModelProxy : public BaseProxy {
public:
    explicit ModelProxy(std::string_view baseName);

    Data& Model() { return _model; }
    void SetData(Data model);
    void Save() override;

private:
    Data _model;
};

class UserProxy final : public ModelProxy<UserModel> {
public:
    static constexpr char Name[] = "UserProxy";

    UserProxy() : ModelProxy(Name) {}

    bool GetFirstLevel1() { return Model().firstLevel1; }
    void SetFirstLevel1();
    void Save() override;
};

/// The sound settings. The setters change only the model: nothing is heard or saved until the caller sees to it.
class SettingProxy final : public ModelProxy<SettingModel> {
public:
    static constexpr char Name[] = "SettingProxy";

    SettingProxy() : ModelProxy(Name) {}

    /// Applies the model to the sound groups.
    void OnRegister() override;

    bool GetMusicBoolData() { return Model().Music; }
    bool GetSoundBoolData() { return Model().Sound; }
    bool GetUISoundBoolData() { return Model().UISound; }
    float GetMusicVolumeData() { return Model().MusicVolume; }
    float GetSoundVolumeData() { return Model().SoundVolume; }
    float GetUISoundVolumeData() { return Model().UISoundVolume; }

    void SetMusicBoolData(bool muted) { Model().Music = muted; }
    void SetSoundBoolData(bool muted) { Model().Sound = muted; }
    void SetUISoundBoolData(bool muted) { Model().UISound = muted; }
    void SetMusicVolumeData(float volume) { Model().MusicVolume = volume; }
    void SetSoundVolumeData(float volume) { Model().SoundVolume = volume; }
    void SetUISoundVolumeData(float volume) { Model().UISoundVolume = volume; }
};

/// The proxies by name. Base names are looked up under the current GUID.
class ProxyManager : public Singleton<ProxyManager> {
public:
    /// Both are empty until the local server has started.
    static Ref<GameLogic::UserProxy> UserProxy();
    static Ref<GameLogic::SettingProxy> SettingProxy();

    /// Makes `guid` the current GUID and registers its two proxies.
    void InitProxy(std::string guid);

    /// Replaces any proxy of the same name.
    void RegisterProxy(std::unique_ptr<BaseProxy> proxy);
    std::unique_ptr<BaseProxy> RemoveProxy(std::string_view baseName);
    Ref<BaseProxy> RetrieveProxy(std::string_view baseName) const;
    bool HasProxy(std::string_view baseName) const { return static_cast<bool>(RetrieveProxy(baseName)); }
    void Clean();

    /// Throws when the proxy of that name is of another type.
    template <class T>
    Ref<T> RetrieveProxy(std::string_view baseName) const {
        const Ref<BaseProxy> proxy = RetrieveProxy(baseName);
        return proxy ? Ref<T>(dynamic_cast<T&>(*proxy)) : Ref<T>();
    }

    std::string FixProxyName(std::string_view baseName) const { return std::string(baseName) + _guid; }

private:
    std::map<std::string, std::unique_ptr<BaseProxy>> _proxies;
    std::string _guid;
};

} // namespace GameLogic
