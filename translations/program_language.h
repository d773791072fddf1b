// The language the program writes its own texts in (its help, its command-line and display
// messages, the descriptions of its pictures): English, Simplified Chinese or Traditional
// Chinese, chosen from the user's interface languages as the toolkit reads them (LANGUAGE, then
// LC_ALL, LC_MESSAGES and LANG). The stored window's texts are data and stay as stored.
//
// The translations are the toolkit's own: .ts files beside this one, compiled to .qm files and
// embedded in the program's resources. They are read through a translator of the program's own,
// which answers before any application object exists (the help, the refusal and the no-display
// line are written before the toolkit starts) and is handed to the application once it does.
#pragma once

#include <QString>
#include <QStringList>

namespace wufu {

enum class ProgramLanguage {
  english,              // the texts as written in the sources; also the fallback
  simplified_chinese,   // zh_CN, zh_SG, zh, zh_Hans
  traditional_chinese,  // zh_TW, zh_HK, zh_MO, zh_Hant
};

// The language for `ui_languages`, most preferred first (as QLocale::uiLanguages() gives them):
// the first entry that names English (or the C locale) or Chinese decides; Chinese in the
// Traditional script (Taiwan, Hong Kong, Macao, or zh_Hant) is Traditional, any other Chinese
// Simplified. Entries of other languages are passed over, as there is no translation for them;
// with none left the language is English.
ProgramLanguage language_for(const QStringList& ui_languages);

// The language of this process, read once from the system locale's interface languages.
ProgramLanguage program_language();

// The code that names a language's files: "en", "zh_CN" or "zh_TW".
QString language_code(ProgramLanguage language);

// The program's own text `source` of `context`, in the program's language; `source` itself in
// English or where no translation exists. Marks for lupdate: QT_TRANSLATE_NOOP(context, source).
QString translated(const char* context, const char* source);

// Hands the program's translator to the application, so that its texts also reach whatever
// asks the application to translate. Needs the application object; does nothing in English.
void install_program_translator();

// Hands the toolkit's own translation of the program's language (Qt's "qtbase" catalogue, from
// the toolkit's translations folder: Debian's qt6-translations-l10n) to the application, so that
// the toolkit's words in the program's windows (a message box's buttons) follow the same choice.
// Loaded only where such words are about to be shown, as the program's main window has none;
// without the catalogue, or in English, the toolkit's words stay English. Needs the application
// object.
void install_toolkit_translator();

}  // namespace wufu
