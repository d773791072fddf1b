// The one state change that the toolkit's AT-SPI bridge leaves out. Qt 6.4's bridge reports an
// object as visible exactly when it is showing, but when a widget is shown or hidden it sends
// only "showing" and never "visible" (and drops the toolkit's state-change events for both). A
// client that keeps the states it has read (libatspi does, for as long as a screen reader runs)
// would keep an object first seen on a hidden page "not visible" for ever. This sends the missing
// change on the bridge's own connection, as the bridge sends its "showing", so that the object's
// states stay true in every client.
#pragma once

class QAccessibleInterface;

namespace wufu {

// Sends AT-SPI's "object:state-changed:visible" for `object` with `visible`, from the object's
// path on the bridge's connection to the accessibility bus. Nothing when the bridge has no
// connection (no assistive technology, another platform) or the object is gone.
void send_visible_state(QAccessibleInterface* object, bool visible);

}  // namespace wufu
