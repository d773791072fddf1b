#include "window/program_icon.h"

#include <QResource>
#include <QSize>
#include <QString>

#include <cstring>

namespace wufu {

namespace {

const QString default_icon_path = QStringLiteral(":/DEFAULT_ICON");

}  // namespace

QIcon program_icon() {
  QIcon icon;
  for (const int size : program_icon_sizes) {
    // Each image is drawn at its own size by the asset generator; the 128 px one is the very
    // image of the icon resource.
    icon.addFile(size == 128 ? default_icon_path : QStringLiteral(":/icons/%1.png").arg(size),
                 QSize(size, size));
  }
  return icon;
}

bool is_program_icon(ByteSpan ico) {
  // The resource is stored uncompressed (see window/CMakeLists.txt): its bytes are read in place.
  const QResource own(default_icon_path);
  if (!own.isValid() || own.compressionAlgorithm() != QResource::NoCompression ||
      own.size() != static_cast<qint64>(ico.size())) {
    return false;
  }
  return std::memcmp(own.data(), ico.data(), ico.size()) == 0;
}

}  // namespace wufu
