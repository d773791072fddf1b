#include "format/group_box_properties.h"

namespace wufu {

namespace {

// Any value above 1 puts the caption on the right; 2 is the one written.
const layout::ValueName caption_alignments[] = {{0, "left"}, {1, "centre"}, {2, "right"}};

}  // namespace

const layout::Layout<GroupBoxProperties>& group_box_layout() {
  using P = GroupBoxProperties;
  using namespace layout;
  static const Layout<P> l{
      1,
      {
          Word<P>{"caption alignment", &P::caption_alignment, 0, false, caption_alignments},
          Word<P>{"text colour", &P::text_colour, 0, true},
          Word<P>{"background colour", &P::background, 0, true},
          Blob<P>{"font data", &P::font, 0, Count::u32, BlobForm::font},
          Text<P>{"caption", &P::caption},
      },
      P{},
      P{},
  };
  return l;
}

}  // namespace wufu
