// The face that Simplified Chinese text is drawn in where the face it asks for is not installed.
#pragma once

#include <QString>

namespace wufu {

// The face fontconfig gives text in Simplified Chinese (lang=zh-cn) asked for under `family`,
// with sans-serif after it: the stored texts are GBK, so their characters take Simplified Chinese
// glyph forms whatever the locale, and a face that is not installed is replaced by a plain
// sans-serif rather than by whatever script face happens to be installed. Empty when no installed
// face covers Simplified Chinese. Asked once per family for the life of the process.
QString simplified_chinese_face(const QString& family);

}  // namespace wufu
