/*
 * Keeps the player's login data and sound settings as JSON in the settings store and hands them
 * out by name. `InitProxy` sets the GUID and then builds both proxies; each reads its stored text
 * while it is constructed, writes the result straight back and gets `OnRegister` once it is in the
 * map. The GUID is part of each key, so it has to be set before a proxy is built.
 */
#include "GameLogic/Proxy/ProxyManager.h"

#include "GameMain/Constant.h"
#include "Platform/Audio/SoundComponent.h"
#include "Platform/Core/Log.h"
#include "Platform/Storage/KeyValueStore.h"

#include <nlohmann/json.hpp>

namespace GameLogic {

// The field names are also the keys in the stored JSON, so renaming one loses its stored value. A
// key that the text lacks leaves its field at the default.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(UserModel, LoginUserGuid, LoginUserId, LoginType, firstLevel1)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(SettingModel, Music, MusicVolume, Sound, SoundVolume, UISound,
                                                UISoundVolume)

BaseProxy::BaseProxy(std::string_view baseName) : _proxyName(ProxyManager::Instance().FixProxyName(baseName)) {}

template <class Data>
ModelProxy<Data>::ModelProxy(std::string_view baseName) : BaseProxy(baseName) {
    try {
        _model = nlohmann::json::parse(Settings().GetString(ProxyName(), "{}")).template get<Data>();
    } catch (const nlohmann::json::exception& error) {
        // The exception comes before the assignment, so `_model` still holds its defaults here,
        // even if only one field was bad.
        Log::Warning("The stored {} cannot be read, so it starts from its defaults: {}", baseName, error.what());
    }
    ModelProxy::Save();
}

template <class Data>
void ModelProxy<Data>::SetData(Data model) {
    _model = std::move(model);
    // Virtual, so for a `UserProxy` the test of `TestConfig::SaveData` applies here.
    Save();
}

template <class Data>
void ModelProxy<Data>::Save() {
    Settings().SetString(ProxyName(), nlohmann::json(_model).dump());
    Settings().SaveSoon();
}

// The template's bodies are in this file, so a further model type needs its own line here to link.
template class ModelProxy<UserModel>;
template class ModelProxy<SettingModel>;

void UserProxy::SetFirstLevel1() {
    Model().firstLevel1 = true;
    Save();
}

void UserProxy::Save() {
    if (TestConfig::SaveData)
        ModelProxy::Save();
}

void SettingProxy::OnRegister() {
    const auto apply = [](std::string_view name, bool muted, float volume) {
        if (SoundGroup* group = SoundComponent::Instance().GetSoundGroup(name)) {
            group->mute = muted;
            // A stored volume of 1.7 plays at 1, while the model keeps 1.7.
            group->volume = std::clamp(volume, 0.0f, 1.0f);
        }
    };
    apply("Music", Model().Music, Model().MusicVolume);
    apply("Sound", Model().Sound, Model().SoundVolume);
    apply("UISound", Model().UISound, Model().UISoundVolume);
}

Ref<UserProxy> ProxyManager::UserProxy() {
    return Instance().RetrieveProxy<GameLogic::UserProxy>(GameLogic::UserProxy::Name);
}

Ref<SettingProxy> ProxyManager::SettingProxy() {
    return Instance().RetrieveProxy<GameLogic::SettingProxy>(GameLogic::SettingProxy::Name);
}

void ProxyManager::InitProxy(std::string guid) {
    _guid = std::move(guid);
    RegisterProxy(std::make_unique<GameLogic::UserProxy>());
    RegisterProxy(std::make_unique<GameLogic::SettingProxy>());
}

void ProxyManager::RegisterProxy(std::unique_ptr<BaseProxy> proxy) {
    auto& slot = _proxies[proxy->ProxyName()];
    // Destroys an earlier proxy of that name before the new one gets `OnRegister`.
    slot = std::move(proxy);
    slot->OnRegister();
}

std::unique_ptr<BaseProxy> ProxyManager::RemoveProxy(std::string_view baseName) {
    // Taken out first, so `OnRemove` already runs outside the map; the caller then owns the proxy.
    auto entry = _proxies.extract(FixProxyName(baseName));
    if (!entry)
        return nullptr;
    entry.mapped()->OnRemove();
    return std::move(entry.mapped());
}

Ref<BaseProxy> ProxyManager::RetrieveProxy(std::string_view baseName) const {
    const auto found = _proxies.find(FixProxyName(baseName));
    return found == _proxies.end() ? nullptr : found->second.get();
}

void ProxyManager::Clean() {
    for (const auto& [name, proxy] : _proxies)
        proxy->Clean();
}

} // namespace GameLogic
