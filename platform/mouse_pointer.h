// The mouse pointer of a record, made from its pointer data: a number that names one of the
// desktop's standard pointers, or a cursor or icon file of its own.
#pragma once

#include <QCursor>
#include <QObject>

#include <cstdint>
#include <optional>

#include "format/byte_cursor.h"

namespace wufu {

// The standard pointer a pointer number names: 0 and every number this table does not know are
// the arrow. The platform's pointer ids 32512 to 32651 (arrow 32512, I-beam 32513, wait 32514,
// cross 32515, up arrow 32516, the sizing arrows 32642 to 32646, no 32648, hand 32649, busy arrow
// 32650, help 32651) are the desktop's matching pointers, and 1 to 14 the same list in that order.
Qt::CursorShape pointer_shape(std::uint32_t number);

// The largest pointer image, in pixels each way, that pointer data may hold: the largest image
// of an icon or cursor file. A file whose first image claims more gives no pointer of its own.
constexpr int max_pointer_side = 256;

// The pointer that pointer data holding a whole cursor (.cur) or icon (.ico) file stands for:
// the first image of the file, with a cursor's hot spot from its directory entry and an icon's at
// its centre. Nothing for any other data, for a file that does not decode, for an image larger
// than max_pointer_side, or when its pixels are not left in `window`'s picture budget (none:
// no budget is asked).
std::optional<QCursor> pointer_from_file(ByteSpan pointer_data, QObject* window);

// The record's pointer: the file's, else the standard pointer that the number names (the first
// byte of data shorter than 4 bytes, else its first u32; no data is 0).
QCursor mouse_pointer(ByteSpan pointer_data, QObject* window);

}  // namespace wufu
