/*
 * Parses "name = description" lines into a map, and looks a picture box's description up in one
 * built-in resource file, which is read and parsed on first use. Names absent from the file, or
 * every name when the file cannot be opened, get an empty string.
 */
#include "pictures/picture_descriptions.h"

#include <QFile>
#include <QStringView>

namespace wufu {

std::map<QString, QString> read_picture_descriptions(const QString& text) {
  std::map<QString, QString> descriptions;
  const QString separator = QStringLiteral(" = ");
  // Only "\n" splits; a trailing "\r" is removed by trimmed().
  for (QStringView line : QStringView(text).split(u'\n')) {
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith(u'#')) continue;
    // The first " = " splits, so "a = b = c" gives name "a" and description "b = c".
    const qsizetype at = line.indexOf(separator);
    if (at < 0) continue;
    const QString name = line.left(at).trimmed().toString();
    const QString description = line.mid(at + separator.size()).trimmed().toString();
    if (name.isEmpty()) continue;
    // emplace leaves an existing name's entry in place, so the first line wins.
    descriptions.emplace(name, description);
  }
  return descriptions;
}

QString picture_description(const QString& name) {
  // Read once, when a screen reader first asks; the resource is part of the program.
  static const std::map<QString, QString> descriptions = [] {
    QFile file(QStringLiteral(":/wufu/picture_descriptions.txt"));
    if (!file.open(QIODevice::ReadOnly)) return std::map<QString, QString>();
    return read_picture_descriptions(QString::fromUtf8(file.readAll()));
  }();
  const auto found = descriptions.find(name);
  return found != descriptions.end() ? found->second : QString();
}

}  // namespace wufu
