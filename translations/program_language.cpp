#include "translations/program_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace wufu {

namespace {

// The translator of the program's language, loaded from the resources on first use; empty in
// English.
QTranslator& program_translator() {
  static QTranslator* const translator = [] {
    auto* t = new QTranslator;  // lives as long as the process, as the application may hold it
    const ProgramLanguage language = program_language();
    if (language != ProgramLanguage::english) {
      // A missing or damaged file leaves the translator empty: the texts stay English.
      (void)t->load(QStringLiteral(":/wufu/translations/wufu_%1.qm").arg(language_code(language)));
    }
    return t;
  }();
  return *translator;
}

}  // namespace

ProgramLanguage language_for(const QStringList& ui_languages) {
  for (const QString& name : ui_languages) {
    if (name == u"C" || name == u"POSIX") return ProgramLanguage::english;
    const QLocale locale(name);
    switch (locale.language()) {
      case QLocale::English:
        return ProgramLanguage::english;
      case QLocale::Chinese:
        return locale.script() == QLocale::TraditionalHanScript
                   ? ProgramLanguage::traditional_chinese
                   : ProgramLanguage::simplified_chinese;
      default:
        break;  // no translation for it: the next preference
    }
  }
  return ProgramLanguage::english;
}

ProgramLanguage program_language() {
  static const ProgramLanguage language = language_for(QLocale::system().uiLanguages());
  return language;
}

QString language_code(ProgramLanguage language) {
  switch (language) {
    case ProgramLanguage::simplified_chinese:
      return QStringLiteral("zh_CN");
    case ProgramLanguage::traditional_chinese:
      return QStringLiteral("zh_TW");
    case ProgramLanguage::english:
      break;
  }
  return QStringLiteral("en");
}

QString translated(const char* context, const char* source) {
  const QString text = program_translator().translate(context, source);
  return text.isEmpty() ? QString::fromUtf8(source) : text;
}

void install_program_translator() {
  if (QCoreApplication::instance() == nullptr) return;
  QTranslator& translator = program_translator();
  if (!translator.isEmpty()) QCoreApplication::installTranslator(&translator);
}

void install_toolkit_translator() {
  if (QCoreApplication::instance() == nullptr) return;
  const ProgramLanguage language = program_language();
  if (language == ProgramLanguage::english) return;
  static QTranslator* const translator = [language] {
    auto* t = new QTranslator;  // lives as long as the process, as the application holds it
    (void)t->load(QStringLiteral("qtbase_%1").arg(language_code(language)),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return t;
  }();
  if (!translator->isEmpty()) QCoreApplication::installTranslator(translator);
}

}  // namespace wufu
