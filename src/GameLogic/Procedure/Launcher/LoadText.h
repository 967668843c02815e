#pragma once

#include "GameBase/Namespaces.h"

#include <string>

namespace GameLogic {

/// The launcher's texts, in the current language. They come from the translations, which ship with the program, and
/// not from the tables, which may be what fails to load.
class LoadText {
public:
    static const LoadText& Instance();

    std::string Label_Loading() const;
};

} // namespace GameLogic
