// What assistive technology is told when a page switch shows or hides a control: the control and
// everything inside it, widgets and the accessible parts that are no widgets (a group box's
// caption), change their showing and their visible state together. The toolkit announces only
// the showing state of the widget that is shown or hidden itself.
#pragma once

class QWidget;

namespace wufu {

// Announces that `widget` has just been shown or hidden (`shown`) by a page switch: the toolkit's
// state-change event for it and for everything inside it, the showing change for what is inside
// it, and the visible change for all of them (see atspi_visible.h). Parts inside that are hidden
// for themselves are left out. Nothing without an active assistive technology.
void announce_page_visibility(QWidget& widget, bool shown);

}  // namespace wufu
