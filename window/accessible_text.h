// A stored text as assistive technology reads it: as the user sees it on the screen.
#pragma once

#include <QString>

namespace wufu {

// The text as shown: an ampersand that marks a mnemonic is not shown ("&&" shows one
// ampersand), and CR LF, which separates a stored text's lines, becomes one line break "\n".
QString shown_text(const QString& stored);

}  // namespace wufu
