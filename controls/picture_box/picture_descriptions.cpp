#include "controls/picture_box/picture_descriptions.h"

#include <QFile>
#include <QStringView>

#include "translations/program_language.h"

namespace wufu {

std::map<QString, QString> read_picture_descriptions(const QString& text) {
  std::map<QString, QString> descriptions;
  const QString separator = QStringLiteral(" = ");
  for (QStringView line : QStringView(text).split(u'\n')) {
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith(u'#')) continue;
    const qsizetype at = line.indexOf(separator);
    if (at < 0) continue;
    const QString name = line.left(at).trimmed().toString();
    const QString description = line.mid(at + separator.size()).trimmed().toString();
    if (name.isEmpty()) continue;
    descriptions.emplace(name, description);
  }
  return descriptions;
}

std::map<QString, QString> picture_descriptions_in(ProgramLanguage language) {
  // Simplified Chinese is the file the descriptions were first written in.
  const QString file_name =
      language == ProgramLanguage::simplified_chinese
          ? QStringLiteral(":/wufu/picture_descriptions.txt")
          : QStringLiteral(":/wufu/picture_descriptions.%1.txt").arg(language_code(language));
  QFile file(file_name);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return read_picture_descriptions(QString::fromUtf8(file.readAll()));
}

QString picture_description(const QString& name) {
  // Read once, when a screen reader first asks; the resources are part of the program. A name
  // the language's file lacks takes the English description, then the Simplified Chinese one.
  static const std::map<QString, QString> descriptions = [] {
    std::map<QString, QString> merged = picture_descriptions_in(program_language());
    merged.merge(picture_descriptions_in(ProgramLanguage::english));
    merged.merge(picture_descriptions_in(ProgramLanguage::simplified_chinese));
    return merged;
  }();
  const auto found = descriptions.find(name);
  return found != descriptions.end() ? found->second : QString();
}

}  // namespace wufu
