// The short descriptions of what the pictures show, which screen readers speak as the picture
// boxes' names, in the program's language. They are the program's own data (assets/, built into
// the program's resources), kept apart from the stored window description, and found by the picture
// box's name.
#pragma once

#include <QString>

#include <map>

#include "translations/program_language.h"

namespace wufu {

// The lines "name = description" of a descriptions file; lines that begin with "#", empty lines
// and lines without " = " are skipped. Names and descriptions lose their surrounding spaces; of
// two lines for one name the first counts.
std::map<QString, QString> read_picture_descriptions(const QString& text);

// The descriptions in `language` in the program's resources (assets/picture_descriptions.txt in
// Simplified Chinese, picture_descriptions.zh_TW.txt and picture_descriptions.en.txt beside it).
std::map<QString, QString> picture_descriptions_in(ProgramLanguage language);

// The description of the picture box named `name` in the program's resources, in the program's
// language; empty when there is none.
QString picture_description(const QString& name);

}  // namespace wufu
