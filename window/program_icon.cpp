#include "window/program_icon.h"

#include <QFile>
#include <QSize>
#include <QString>

#include <algorithm>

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
  QFile file(default_icon_path);
  if (!file.open(QIODevice::ReadOnly) || file.size() != static_cast<qint64>(ico.size())) {
    return false;
  }
  const QByteArray own = file.readAll();
  return std::equal(ico.begin(), ico.end(), own.begin(), own.end(),
                    [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); });
}

}  // namespace wufu
