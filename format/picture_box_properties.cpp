/*
 * Declares the picture box property block as one layout table, which the generic block reader,
 * writer and source conversions walk field by field.
 */
#include "format/picture_box_properties.h"

namespace wufu {

namespace {

const layout::ValueName display_modes[] = {{0, "natural size"}, {1, "stretched"}, {2, "fitted"}};

}  // namespace

const layout::Layout<PictureBoxProperties>& picture_box_layout() {
  using P = PictureBoxProperties;
  using namespace layout;
  // Built once on first call and shared; version 2 is the highest accepted, the two data texts are
  // stored only from version 2, and defaults and absent values come from the struct's
  // initialisers.
  static const Layout<P> l{
      2,
      {
          Word<P>{"border style", &P::border_style},
          Word<P>{"background colour", &P::background, 0, true},
          Word<P>{"display mode", &P::display_mode, 0, false, display_modes},
          Word<P>{"play animation", &P::play_animation},
          // Picture data: a signed length, 0 or less meaning no picture.
          Blob<P>{"picture", &P::picture, 0, Count::i32, BlobForm::record_file},
          Text<P>{"data source name", &P::data_source, 2},
          Text<P>{"data column name", &P::data_column, 2},
      },
      P{},
      P{},
  };
  return l;
}

}  // namespace wufu
