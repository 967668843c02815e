#pragma once

// The small steps with which the store's views set what a template may lack: a node shown, a text, a greyed button,
// a button's action; and the countdown to the day's renewal that several sections show.

#include "GameBase/Utils.h"
#include "GameLogic/Framework/Widgets/UIGray.h"
#include "GameLogic/Store/Base/UIStoreBase.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Text.h"

#include <string>

namespace GameLogic::StoreViewParts {

inline void Show(const Ref<Node>& node, bool shown) {
    if (node)
        node->SetActive(shown);
}

inline void SetText(const Ref<Text>& text, std::string value) {
    if (text)
        text->SetText(std::move(value));
}

/// A text that follows the language.
inline void SetKey(const Ref<Text>& text, std::string key) {
    if (text)
        text->SetKey(std::move(key));
}

/// Greys the group: the resting look of a button that waits.
inline void Gray(const Ref<UIGrayGroup>& group) {
    if (group)
        group->SetGray(true);
}

/// The time left until the day's offers are renewed, at midnight UTC.
inline std::string UntilMidnight() {
    return Utils::FormatSeconds(std::max<int64_t>(Utils::GetUnixTodayEndTimeStamp() - Utils::GetServerSeconds(), 0));
}

/// One action a button, replacing what it had.
template <class View, class Base>
void Bind(const Ref<Button>& button, View* view, void (Base::*action)()) {
    if (!button)
        return;
    button->onClick.DisconnectAll();
    button->onClick.Connect(view, [view, action] { (view->*action)(); });
}

} // namespace GameLogic::StoreViewParts
