/*
 * Makes a label's font from its stored description through make_font.
 */
#include "texts/label_font.h"

#include "window/platform_values.h"

namespace wufu {

QFont label_font(ByteSpan font_description) {
  return make_font(font_description);
}

}  // namespace wufu
