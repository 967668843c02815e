#pragma once

// The small steps that the season pass's widgets and dialogs share.

#include "GameBase/Namespaces.h"
#include "Platform/Framework/UIForm.h"
#include "Platform/Scene/Node.h"

#include <optional>

namespace GameLogic::PassParts {

/// Shows or hides a node that the template may lack.
inline void SetShown(const Ref<Node>& node, bool shown) {
    if (node)
        node->SetActive(shown);
}

/// A copy of the opening data when it is a `Data`, else none.
template <class Data>
std::optional<Data> TakeData(const UserData& userData) {
    const auto* data = DataAs<Data>(userData);
    return data ? std::optional(*data) : std::nullopt;
}

} // namespace GameLogic::PassParts
