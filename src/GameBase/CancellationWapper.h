#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Core/Object.h"

namespace Vemtora {

/// Hands out the owner for work that can be cancelled and begun anew. The work also ends with this object.
class CancellationWapper {
public:
    /// The same owner until `Cancel`, and a fresh one after it.
    Owner RequestCancellation() const { return _cancellation; }
    void Cancel() { _cancellation.Cancel(); }

private:
    Lifetime _cancellation;
};

} // namespace Vemtora
