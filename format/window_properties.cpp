/*
 * Declares the window kind's property layout, version 6. It also works out a window's client area
 * from its stored outer size by taking off the frame that its border style and title bar would
 * take.
 */
#include "format/window_properties.h"

#include <algorithm>

namespace wufu {

namespace {

// Source-form names for position's values 0 to 3.
const layout::ValueName positions[] = {
    {0, "stored place"}, {1, "centred"}, {2, "minimised"}, {3, "maximised"}};

}  // namespace

const layout::Layout<WindowProperties>& window_layout() {
  using P = WindowProperties;
  using namespace layout;
  // A function-local static, built on the first call and shared by every later one.
  static const Layout<P> l{
      6,
      {
          Word<P>{"window border", &P::border},
          Word<P>{"picture mode", &P::picture_mode},
          Word<P>{"background colour", &P::background, 0, true},
          Word<P>{"maximize button", &P::maximize_button},
          Word<P>{"minimize button", &P::minimize_button},
          Word<P>{"control button", &P::control_button},
          Word<P>{"position", &P::position, 0, false, positions},
          Word<P>{"movable", &P::movable},
          Word<P>{"play mode", &P::play_mode},
          Word<P>{"enter moves focus", &P::enter_moves_focus},
          Word<P>{"esc closes", &P::esc_closes},
          Word<P>{"f1 opens help", &P::f1_opens_help},
          Word<P>{"help topic", &P::help_topic},
          Word<P>{"show in task bar", &P::show_in_task_bar, 2},
          Word<P>{"drag anywhere", &P::drag_anywhere, 3},
          Word<P>{"shape", &P::shape, 3},
          Word<P>{"always on top", &P::always_on_top, 4},
          Word<P>{"keep title active", &P::keep_title_active, 5},
          Text<P>{"class name", &P::class_name, 6},
          Blob<P>{"background picture", &P::background_picture, 0, Count::u32, BlobForm::file},
          Blob<P>{"icon", &P::icon, 0, Count::u32, BlobForm::file},
          Blob<P>{"background music", &P::background_music, 0, Count::u32, BlobForm::file},
          Text<P>{"title", &P::title},
          Text<P>{"help file", &P::help_file},
      },
      P{},
      P{},
  };
  return l;
}

ClientSize client_size_for(const WindowProperties& p, int outer_width, int outer_height) {
  // Example: a fixed single border (2) with a title and an outer size of 400×300 loses 3 per side
  // and 23 for the title, giving 394×271.
  int side = 0;
  int title = 0;
  if (p.border != 0) {
    side = 3;
    // A window with no title text still gets a title bar when its control button is 1.
    const bool has_title = !p.title.empty() || p.control_button == 1;
    const bool tool = p.border == 3 || p.border == 4;
    if (has_title) title = tool ? 17 : 23;
    // Sunken-edge borders add 2 more per side, making 5 in all.
    if (p.border == 5 || p.border == 6) side += 2;
  }
  // Clamped to at least 1, so a tiny stored size never gives an empty or negative client area.
  return {std::max(1, outer_width - 2 * side), std::max(1, outer_height - 2 * side - title)};
}

}  // namespace wufu
