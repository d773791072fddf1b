#include "format/gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace wufu {

namespace {

// Making a codec looks its name up and opens a converter, which costs far more than converting a
// short text. Each thread keeps one of each, and every conversion starts from a clean state, so
// that no state or error of an earlier conversion carries over. Resetting a converter that the
// toolkit runs through ICU keeps its error count, so one that has seen an error is made anew.
template <class Codec>
Codec& clean(std::optional<Codec>& codec) {
  if (!codec || codec->hasError()) {
    codec.emplace("GBK");
  } else {
    codec->resetState();
  }
  return *codec;
}

QStringDecoder& gbk_decoder() {
  thread_local std::optional<QStringDecoder> decoder;
  return clean(decoder);
}

QStringEncoder& gbk_encoder() {
  thread_local std::optional<QStringEncoder> encoder;
  return clean(encoder);
}

QByteArrayView view(std::string_view s) {
  return QByteArrayView(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

QString from_gbk(std::string_view gbk) {
  return gbk_decoder().decode(view(gbk));
}

std::optional<std::string> to_gbk(const QString& text) {
  QStringEncoder& encoder = gbk_encoder();
  QByteArray bytes = encoder.encode(text);
  if (encoder.hasError()) return std::nullopt;
  return bytes.toStdString();
}

std::optional<std::string> gbk_to_utf8(std::string_view gbk) {
  QStringDecoder& decoder = gbk_decoder();
  QString text = decoder.decode(view(gbk));
  if (decoder.hasError()) return std::nullopt;
  auto back = to_gbk(text);
  if (!back || *back != gbk) return std::nullopt;
  return text.toStdString();
}

// A decoder would keep a sequence cut off at the end of the text as state for more bytes, and
// report no error; the whole text is checked instead.
std::optional<std::string> utf8_to_gbk(std::string_view utf8) {
  if (!is_utf8(utf8)) return std::nullopt;
  return to_gbk(QString::fromUtf8(view(utf8)));
}

bool is_utf8(std::string_view bytes) {
  return view(bytes).isValidUtf8();
}

}  // namespace wufu
