/*
 * Translates launcher labels at each call and stores none, so a changed language shows next time.
 */
#include "GameLogic/Procedure/Launcher/LoadText.h"

#include "Platform/Text/Localization.h"

namespace GameLogic {

const LoadText& LoadText::Instance() {
    static const LoadText text;
    return text;
}

std::string LoadText::Label_Loading() const {
    return Localization::Translate("launch_loading");
}

} // namespace GameLogic
