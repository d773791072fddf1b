// The short descriptions of what the pictures show, which screen readers speak as the picture
// boxes' names. They are the program's own data (assets/picture_descriptions.txt, built into the
// program's resources), kept apart from the stored window description, and found by the picture
// box's name.
#pragma once

#include <QString>

#include <map>

namespace wufu {

// The lines "name = description" of a descriptions file; lines that begin with "#", empty lines
// and lines without " = " are skipped. Names and descriptions lose their surrounding spaces; of
// two lines for one name the first counts.
std::map<QString, QString> read_picture_descriptions(const QString& text);

// The description of the picture box named `name` in the program's resources; empty when there is
// none.
QString picture_description(const QString& name);

}  // namespace wufu
