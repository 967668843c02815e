#include "Platform/Host/Locale.h"

#include "Platform/Core/Engine.h"

#include <SDL.h>

#include <memory>

namespace Platform {

Locale Locale::OfDevice() {
    if (Engine::Options().wallClock)
        return {}; // A run under a stepped clock has to be the same on every machine.
    const std::unique_ptr<SDL_Locale, decltype(&SDL_free)> preferred(SDL_GetPreferredLocales(), &SDL_free);
    if (!preferred || !preferred->language)
        return {};
    return {preferred->language, preferred->country ? preferred->country : ""};
}

} // namespace Platform
