// The program's own icon: the image of its icon resource "DEFAULT_ICON" (the stored window's
// icon, 128 x 128), with the same design drawn at each size that desktops ask for.
#pragma once

#include <QIcon>
#include <QImage>

#include <vector>

#include "format/byte_cursor.h"

namespace wufu {

// The sizes of the program's icon in pixels, as the icon theme holds them (set by the build).
inline constexpr int program_icon_sizes[] = {WUFU_ICON_SIZES};

// Every size of the program's icon; the 128 px one is the DEFAULT_ICON image itself. The images
// are decoded once in the process, in the toolkit's thread pool from the first call on; an icon
// waits for them only when its pixels are first asked for (on X11, when a window that shows it
// is made), so that start-up goes on meanwhile.
QIcon program_icon();
// The images of the program's icon decoded from the resources on the calling thread, one for
// each of program_icon_sizes in their order; a null image where one cannot be read.
std::vector<QImage> decode_program_icon_images();
// Whether icon data is the program's own icon, byte for byte.
bool is_program_icon(ByteSpan ico);

}  // namespace wufu
