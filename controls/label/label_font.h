// The font a label draws its text in, made from its font description.
#pragma once

#include <QFont>

#include "format/byte_cursor.h"

namespace wufu {

// The font its font description asks for: the described face at the stored pixel height, or,
// where that face is not installed, the face that Simplified Chinese text gets in its place, for
// the whole text; the default GUI font when the description holds no font.
QFont label_font(ByteSpan font_description);

}  // namespace wufu
