/*
 * Builds the tab control's property layout, version 3, once, on the first call: each entry ties a
 * source key to a member, and tab position is written through the names below.
 */
#include "format/tab_control_properties.h"

namespace wufu {

namespace {

// Source-form names for tab position's values 0 to 3.
const layout::ValueName tab_positions[] = {{0, "top"}, {1, "bottom"}, {2, "left"}, {3, "right"}};

}  // namespace

const layout::Layout<TabControlProperties>& tab_control_layout() {
  using P = TabControlProperties;
  using namespace layout;
  static const Layout<P> l = [] {
    Layout<P> l{
        3,
        {
            Word<P>{"tab position", &P::tab_position, 0, false, tab_positions},
            Word<P>{"multi-line", &P::multi_line},
            SignedWord<P>{"initial page", &P::initial_page},
            Word<P>{"header hidden", &P::header_hidden, 2},
            Word<P>{"background filled", &P::background_filled, 3},
            Word<P>{"background colour", &P::background, 3, true},
            Blob<P>{"font data", &P::font, 0, Count::u32, BlobForm::font},
            TextList<P>{"caption", &P::captions},
        },
        P{},
        P{},
    };
    // A block too old to store them leaves header hidden and background filled at 0.
    l.absent.header_hidden = 0;
    // Both are set after building because the struct's own default for background filled is 1,
    // which a block lacking the field must not inherit.
    l.absent.background_filled = 0;
    return l;
  }();
  return l;
}

}  // namespace wufu
