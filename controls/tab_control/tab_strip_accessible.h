// What a tab strip offers assistive technology, the single-row strip (the toolkit's tab bar) and
// the multi-row one alike: a page tab list named by the selected tab, with one page tab per
// caption, which tells whether it is selected and which a screen reader can press to select it.
// The tabs are its children, counted from 1 to the number of tabs; of the single-row strip's
// scroll buttons only those shown follow them, so that a reader that says "tab 1 of 9" counts
// the tabs alone while the buttons are hidden.
#pragma once

class QWidget;

namespace wufu {

// Has the toolkit ask for the strips' accessible interfaces here; once per process.
void offer_tab_strip_accessibility();

// Tells assistive technology that the selection of `strip` moved from tab `previous` (-1: none)
// to tab `current`: the strip's name (the selected tab's caption) and both tabs' selected state
// change. Nothing without an active assistive technology.
void announce_tab_selection(QWidget& strip, int previous, int current);

// Tells assistive technology, once the focus change under way is done, that the focus within
// `strip` is on its selected tab: the toolkit announces the strip itself as focused, and a screen
// reader that cannot ask the strip for its selection would then speak the tab list alone.
void announce_focused_tab_soon(QWidget& strip);

}  // namespace wufu
