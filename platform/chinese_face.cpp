#include "platform/chinese_face.h"

#include <fontconfig/fontconfig.h>

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <memory>

namespace wufu {

namespace {

struct PatternFree {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternFree>;

QString ask_fontconfig(const QString& family) {
  Pattern pattern(FcPatternCreate());
  if (!pattern) return {};
  const QByteArray name = family.toUtf8();
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  FcLangSet* languages = FcLangSetCreate();
  if (languages == nullptr) return {};
  FcLangSetAdd(languages, reinterpret_cast<const FcChar8*>("zh-cn"));
  FcPatternAddLangSet(pattern.get(), FC_LANG, languages);
  FcLangSetDestroy(languages);
  if (FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern) == FcFalse) return {};
  FcDefaultSubstitute(pattern.get());

  FcResult result = FcResultNoMatch;
  Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
  if (!match || result != FcResultMatch) return {};
  // The best match may still be a face without Chinese (a machine with no CJK font at all); then
  // the toolkit's own fallback per character is all there is.
  FcLangSet* covered = nullptr;
  if (FcPatternGetLangSet(match.get(), FC_LANG, 0, &covered) != FcResultMatch ||
      FcLangSetHasLang(covered, reinterpret_cast<const FcChar8*>("zh-cn")) != FcLangEqual) {
    return {};
  }
  FcChar8* matched = nullptr;
  if (FcPatternGetString(match.get(), FC_FAMILY, 0, &matched) != FcResultMatch) return {};
  return QString::fromUtf8(reinterpret_cast<const char*>(matched));
}

}  // namespace

QString simplified_chinese_face(const QString& family) {
  // The fonts a process sees do not change under it, and a label asks at every paint.
  static QMutex mutex;
  static QHash<QString, QString> faces;
  const QMutexLocker lock(&mutex);
  const auto known = faces.constFind(family);
  if (known != faces.constEnd()) return *known;
  const QString face = ask_fontconfig(family);
  faces.insert(family, face);
  return face;
}

}  // namespace wufu
