// The help file that F1 opens: where it lies and how its topic is passed to the desktop's viewer.
#pragma once

#include <QDir>
#include <QString>
#include <QUrl>

#include <cstdint>

namespace wufu {

// The folder that a relative help file counts from: the description's own. The program's
// description is built into it and the program runs in its own directory, so by default the
// folder is the current one; a tool that shows a description from a file names that file's.
void set_description_folder(const QString& folder);
QDir description_folder();

// The address F1 opens for a help file (as stored, UTF-8 here) and a help topic: a web address
// as it is; a path with either slash, relative to `folder` unless it is absolute. A topic other
// than 0 goes where the file's format can carry one, the fragment of an HTML page (#topic);
// other formats open at their start, as topic 0 (the contents) does. Empty for no help file.
QUrl help_url(const QString& help_file, std::uint32_t topic, const QDir& folder);

}  // namespace wufu
