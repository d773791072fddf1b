// A window without a maximise button keeps its size and place: whoever asks for it to be
// maximised or made full screen (a window manager's key or double click, a compositor, or the
// title bar the toolkit draws itself on Wayland compositors that leave decorations to the client,
// which offers a maximise button whatever the window's flags), the request is undone at once.
#pragma once

class QWidget;

namespace wufu {

// From now on `window` (a top-level widget) leaves the maximised and full-screen states as soon
// as it enters either. Lives as long as the widget.
void refuse_maximise(QWidget& window);

}  // namespace wufu
