// The program's own icon: the image of its icon resource "DEFAULT_ICON" (the stored window's
// icon, 128 x 128), with the same design drawn at each size that desktops ask for.
#pragma once

#include <QIcon>

#include "window/byte_cursor.h"

namespace wufu {

// The sizes of the program's icon in pixels, as the icon theme holds them (set by the build).
inline constexpr int program_icon_sizes[] = {WUFU_ICON_SIZES};

// Every size of the program's icon; the 128 px one is the DEFAULT_ICON image itself.
QIcon program_icon();
// Whether icon data is the program's own icon, byte for byte.
bool is_program_icon(ByteSpan ico);

}  // namespace wufu
