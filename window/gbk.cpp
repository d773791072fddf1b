/*
 * Converts text between GBK bytes and the toolkit's strings or UTF-8 through the toolkit's string
 * codecs; the optional results are empty where a conversion cannot be made exactly.
 */
#include "window/gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace wufu {

// No error is checked here: undecodable bytes come back as whatever the decoder makes of them.
QString from_gbk(std::string_view gbk) {
  QStringDecoder decoder("GBK");
  return decoder.decode(QByteArrayView(gbk.data(), static_cast<qsizetype>(gbk.size())));
}

std::optional<std::string> to_gbk(const QString& text) {
  QStringEncoder encoder("GBK");
  QByteArray bytes = encoder.encode(text);
  if (encoder.hasError()) return std::nullopt;
  return bytes.toStdString();
}

// Succeeds only when the decoded text encodes back to the very same bytes, so the UTF-8 result
// converts back to the stored GBK unchanged.
std::optional<std::string> gbk_to_utf8(std::string_view gbk) {
  QStringDecoder decoder("GBK");
  QString text = decoder.decode(QByteArrayView(gbk.data(), static_cast<qsizetype>(gbk.size())));
  if (decoder.hasError()) return std::nullopt;
  auto back = to_gbk(text);
  if (!back || *back != gbk) return std::nullopt;
  return text.toStdString();
}

// Empty for invalid UTF-8 or for text that GBK cannot encode.
std::optional<std::string> utf8_to_gbk(std::string_view utf8) {
  QStringDecoder decoder(QStringDecoder::Utf8);
  QString text = decoder.decode(QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size())));
  if (decoder.hasError()) return std::nullopt;
  return to_gbk(text);
}

bool is_utf8(std::string_view bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8);
  const QString text =
      decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  return !decoder.hasError();
}

}  // namespace wufu
