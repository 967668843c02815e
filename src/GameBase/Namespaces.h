#pragma once

// Each layer uses the names of those below it without qualification.

namespace Platform {}

namespace Vemtora {
using namespace Platform;
namespace Net {}
} // namespace Vemtora

namespace GameMain {
using namespace Vemtora;
} // namespace GameMain

namespace GameConfig {}

namespace GameProto {
using namespace GameMain;
using namespace GameConfig;
} // namespace GameProto

namespace GameLogic {
using namespace GameProto;
} // namespace GameLogic

namespace LocalStorage {
using namespace GameLogic;
} // namespace LocalStorage
