#pragma once

#include <string>

namespace Platform {

/// The language and region that the device is set to. Either is empty when the device names none.
struct Locale {
    std::string language; ///< Lower case, such as "zh".
    std::string region;   ///< Two upper-case letters, such as "TW".

    static Locale OfDevice();
};

} // namespace Platform
