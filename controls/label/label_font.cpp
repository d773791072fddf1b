/*
 * Builds a label's font by passing its font description straight to make_font.
 */
#include "controls/label/label_font.h"

#include "platform/platform_values.h"

namespace wufu {

QFont label_font(ByteSpan font_description) {
  return make_font(font_description);
}

}  // namespace wufu
