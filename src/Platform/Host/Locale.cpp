#include "Platform/Host/Locale.h"

#include <SDL.h>

#include <memory>

namespace Platform {

Locale Locale::OfDevice() {
    const std::unique_ptr<SDL_Locale, decltype(&SDL_free)> preferred(SDL_GetPreferredLocales(), &SDL_free);
    if (!preferred || !preferred->language)
        return {};
    return {preferred->language, preferred->country ? preferred->country : ""};
}

} // namespace Platform
