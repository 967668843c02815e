#include "GameLogic/Localization/LocalizationSet.h"

#include "Platform/Core/Log.h"
#include "Platform/Text/Localization.h"

namespace GameLogic {

std::string LocalizationSet::Translate(std::string_view key) {
    return Localization::Translate(key);
}

std::string LocalizationSet::Format(std::string_view pattern, const std::vector<FormatArgument>& arguments, bool warn) {
    if (auto text = CompositeFormat(pattern, arguments))
        return *std::move(text);
    if (warn)
        Log::Error("多语言错误:{}", pattern);
    return std::string(pattern);
}

} // namespace GameLogic
