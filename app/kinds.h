// The create side of this program's kinds: one line per kind.
#pragma once

#include "loading/kind.h"

namespace wufu {

KindRegistry program_kinds();

}  // namespace wufu
