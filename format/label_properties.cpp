/*
 * Describes the label kind's property block as one layout, built once and shared: signed and
 * unsigned words, a font blob, a picture blob, and texts with signed counts. The last two texts
 * carry 2 where the first carries 0, and the struct marks them as version 2 only. The tables give
 * names to the numbered values of the effect, picture mode and alignment fields. label_text_bytes
 * cuts the stored text at its first NUL, the form in which it is shown.
 */
#include "format/label_properties.h"

namespace wufu {

namespace {

// These names stand in the source form for the stored numbers. For example, a horizontal alignment
// of 1 is named "centre".
const layout::ValueName effects[] = {{0, "plain"}, {1, "engraved"}, {2, "embossed"}, {3, "shadow"}};
const layout::ValueName picture_modes[] = {{0, "natural size"}, {1, "tiled"}, {2, "fitted"}};
const layout::ValueName horizontal_alignments[] = {{0, "left"}, {1, "centre"}, {2, "right"}};
const layout::ValueName vertical_alignments[] = {{0, "top"}, {1, "centre"}, {2, "bottom"}};

}  // namespace

// The function-local static is built on the first call only, and every later call returns that
// same object.
const layout::Layout<LabelProperties>& label_layout() {
  using P = LabelProperties;
  using namespace layout;
  // Counts in a label's block are signed: 0 or less stands for nothing.
  static const Layout<P> l{
      2,
      {
          SignedWord<P>{"effect", &P::effect, 0, effects},
          SignedWord<P>{"gradient border width", &P::gradient_border_width},
          SignedWord<P>{"border style", &P::border_style},
          Word<P>{"gradient border colour 1", &P::gradient_border_colour_1, 0, true},
          Word<P>{"gradient border colour 2", &P::gradient_border_colour_2, 0, true},
          Word<P>{"gradient border colour 3", &P::gradient_border_colour_3, 0, true},
          Word<P>{"text colour", &P::text_colour, 0, true},
          Word<P>{"background colour", &P::background, 0, true},
          SignedWord<P>{"picture mode", &P::picture_mode, 0, picture_modes},
          SignedWord<P>{"gradient background mode", &P::gradient_background_mode},
          Word<P>{"gradient background colour 1", &P::gradient_background_colour_1, 0, true},
          Word<P>{"gradient background colour 2", &P::gradient_background_colour_2, 0, true},
          Word<P>{"gradient background colour 3", &P::gradient_background_colour_3, 0, true},
          SignedWord<P>{"horizontal alignment", &P::horizontal_alignment, 0, horizontal_alignments},
          SignedWord<P>{"vertical alignment", &P::vertical_alignment, 0, vertical_alignments},
          SignedWord<P>{"word wrap", &P::word_wrap},
          Blob<P>{"font data", &P::font, 0, Count::i32, BlobForm::font},
          Blob<P>{"picture", &P::picture, 0, Count::i32, BlobForm::record_file},
          Text<P>{"text", &P::text, 0, Count::i32},
          Text<P>{"data source name", &P::data_source, 2, Count::i32},
          Text<P>{"data column name", &P::data_column, 2, Count::i32},
      },
      P{},
      P{},
  };
  return l;
}

std::string label_text_bytes(const LabelProperties& p) {
  // With no NUL, find gives npos and substr keeps the whole text. For example, "AB\0CD" shows as
  // "AB", and an empty text stays empty.
  return p.text.substr(0, p.text.find('\0'));
}

}  // namespace wufu
