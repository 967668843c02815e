#include "GameLogic/Plot/Common/TalkWidgets.h"

#include "GameBase/StringUtils.h"
#include "GameLogic/Localization/LocalizationSet.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Image.h"

namespace GameLogic::TalkWidgets {

std::string Translate(std::string_view key) {
    return StringUtils::IsBlank(key) ? std::string() : LocalizationSet::FormatStringByKey(key);
}

void PlayVoice(const Ref<AudioSource>& source, const std::string& clip) {
    if (!source || clip.empty())
        return;
    source->SetClip(clip);
    source->Play();
}

std::optional<Vec2> ParseIconSize(std::string_view text) {
    const std::vector<std::string_view> parts = Split(Trim(text), 'x');
    if (parts.size() != 2)
        return {};
    const int width = ParseNumber<int>(Trim(parts[0])).value_or(0);
    const int height = ParseNumber<int>(Trim(parts[1])).value_or(0);
    if (width < 1 || height < 1)
        return {};
    return Vec2(static_cast<float>(width), static_cast<float>(height));
}

void SetPortrait(const Ref<RawImage>& image, const TexturePtr& texture, std::string_view iconSize) {
    if (!image)
        return;
    image->SetTexture(texture);
    if (const std::optional<Vec2> size = ParseIconSize(iconSize))
        image->GetNode().SetSize(*size);
}

void ShowTapHint(const Ref<Button>& tap, bool shown) {
    if (tap)
        SetActive(tap->GetNode().Find("Hint"), shown);
}

} // namespace GameLogic::TalkWidgets
