/*
 * Checks how the program picks its language from the system's list of interface languages, the
 * file code each language maps to, that both Chinese translations are embedded and translate the
 * command-line refusal, and that every language describes the same eight pictures. Each
 * language-picking case is one named instance of a parameterised test.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include <QFile>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTranslator>

#include "controls/picture_box/picture_descriptions.h"
#include "translations/program_language.h"

namespace wufu {
namespace {

// One language-picking case: a readable description that also becomes the test's name, the
// system's interface languages in order of preference, and the language the case expects.
struct LanguageCase {
  const char* what;
  QStringList ui_languages;
  ProgramLanguage expected;
};

class LanguageFor : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageFor, TheFirstLanguageWithTextsDecides) {
  EXPECT_EQ(language_for(GetParam().ui_languages), GetParam().expected) << GetParam().what;
}

using L = ProgramLanguage;

// Builds a test name from the case description by turning every character other than a letter or
// digit into an underscore, because test names may hold only those. For example, "the C locale"
// becomes "the_C_locale".
std::string test_name(const char* what) {
  std::string name;
  for (const char c : std::string(what)) {
    // The cast to unsigned char keeps isalnum defined for bytes above 127.
    name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
  }
  return name;
}
// The cases expect English for an empty list, C and POSIX, and for lists holding no language with
// texts. Otherwise the first language with texts decides, and a script tag outweighs the region:
// "zh-Hans-HK" gives Simplified.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageFor,
    ::testing::Values(
        LanguageCase{"none", {}, L::english}, LanguageCase{"the C locale", {"C"}, L::english},
        LanguageCase{"POSIX", {"POSIX"}, L::english},
        LanguageCase{"English", {"en-US", "en-Latn-US", "en"}, L::english},
        LanguageCase{"mainland China", {"zh-CN", "zh-Hans-CN", "zh"}, L::simplified_chinese},
        LanguageCase{"Singapore", {"zh-SG", "zh-Hans-SG"}, L::simplified_chinese},
        LanguageCase{"Taiwan", {"zh-TW", "zh-Hant-TW"}, L::traditional_chinese},
        LanguageCase{"Hong Kong", {"zh-HK", "zh-Hant-HK"}, L::traditional_chinese},
        LanguageCase{"Macao", {"zh-MO"}, L::traditional_chinese},
        LanguageCase{"Chinese alone", {"zh"}, L::simplified_chinese},
        LanguageCase{"the Traditional script", {"zh-Hant"}, L::traditional_chinese},
        LanguageCase{"the Simplified script in Hong Kong", {"zh-Hans-HK"}, L::simplified_chinese},
        LanguageCase{"English before Chinese", {"en", "zh-CN"}, L::english},
        LanguageCase{"Traditional before Simplified", {"zh-TW", "zh-CN"}, L::traditional_chinese},
        LanguageCase{"a language without texts is passed over",
                     {"fr-FR", "de", "zh-HK"},
                     L::traditional_chinese},
        LanguageCase{"only languages without texts", {"fr", "ja-JP"}, L::english},
        LanguageCase{"an unknown name, then C", {"xx", "C"}, L::english}),
    [](const ::testing::TestParamInfo<LanguageCase>& info) { return test_name(info.param.what); });

TEST(ProgramLanguage, CodesNameTheFiles) {
  EXPECT_EQ(language_code(L::english), "en");
  EXPECT_EQ(language_code(L::simplified_chinese), "zh_CN");
  EXPECT_EQ(language_code(L::traditional_chinese), "zh_TW");
}

// Loads each embedded .qm file by its code and checks that the file names that language.
TEST(ProgramLanguage, EachChineseTranslationIsEmbeddedAndTranslatesTheHelp) {
  for (const char* code : {"zh_CN", "zh_TW"}) {
    QTranslator translator;
    ASSERT_TRUE(translator.load(QStringLiteral(":/wufu/translations/wufu_%1.qm").arg(code)))
        << code;
    EXPECT_EQ(translator.language(), QString::fromLatin1(code));
    // The usage message must still carry %2 and the option list. It must not begin with the
    // English words, which shows the message was actually translated.
    const QString refusal = translator.translate(
        "CommandLine", "%1: unknown argument '%2'; usage: %1 [--help | --version]");
    EXPECT_TRUE(refusal.contains(u"%2") && refusal.contains(u"--help | --version")) << code;
    EXPECT_FALSE(refusal.startsWith(u"%1: unknown")) << code;
  }
}

// Simplified Chinese sets the reference of eight pictures. Each other language must have the same
// count and every name, with a non-empty text that differs from the Simplified one.
TEST(PictureDescriptions, EveryLanguageDescribesEveryPicture) {
  const auto simplified = picture_descriptions_in(L::simplified_chinese);
  ASSERT_EQ(simplified.size(), 8u);
  for (const L language : {L::traditional_chinese, L::english}) {
    const auto descriptions = picture_descriptions_in(language);
    ASSERT_EQ(descriptions.size(), simplified.size()) << language_code(language).toStdString();
    for (const auto& [name, description] : simplified) {
      const auto found = descriptions.find(name);
      ASSERT_NE(found, descriptions.end()) << name.toStdString();
      EXPECT_FALSE(found->second.isEmpty());
      EXPECT_NE(found->second, description) << name.toStdString();
    }
  }
  // English is written in Latin letters, quoting the pictures' Chinese words at most.
  for (const auto& [name, description] : picture_descriptions_in(L::english)) {
    // Each English description must begin with an ASCII letter.
    EXPECT_TRUE(description.front().isLetter() && description.front().unicode() < 0x80)
        << name.toStdString();
  }
}

}  // namespace
}  // namespace wufu
