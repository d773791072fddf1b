#include "platform/mouse_pointer.h"

#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <array>
#include <utility>

#include "format/description.h"
#include "pictures/decoded_picture.h"
#include "pictures/window_picture_budget.h"

namespace wufu {

namespace {

// The platform's standard pointers in the order that the short numbers 1 to 14 count them.
struct StandardPointer {
  std::uint32_t id;
  Qt::CursorShape shape;
};
constexpr std::array<StandardPointer, 14> standard_pointers{{
    {32512, Qt::ArrowCursor},         // arrow
    {32513, Qt::IBeamCursor},         // I-beam
    {32514, Qt::WaitCursor},          // wait
    {32515, Qt::CrossCursor},         // cross
    {32516, Qt::UpArrowCursor},       // up arrow
    {32642, Qt::SizeFDiagCursor},     // north-west to south-east
    {32643, Qt::SizeBDiagCursor},     // north-east to south-west
    {32644, Qt::SizeHorCursor},       // west to east
    {32645, Qt::SizeVerCursor},       // north to south
    {32646, Qt::SizeAllCursor},       // all four ways
    {32648, Qt::ForbiddenCursor},     // no
    {32649, Qt::PointingHandCursor},  // hand
    {32650, Qt::BusyCursor},          // arrow with the busy sign
    {32651, Qt::WhatsThisCursor},     // arrow with the help sign
}};

// The hot spot that a cursor file's first directory entry gives (where an icon's entry keeps its
// planes and bit count), kept inside the image.
QPoint cursor_hot_spot(ByteSpan file, int width, int height) {
  // The directory: three 16-bit words, then 16 bytes per image; in a cursor's entry the words at
  // 4 and 6 are the hot spot's x and y.
  constexpr std::size_t entry = 6;
  if (file.size() < entry + 8) return {0, 0};
  const int x = file[entry + 4] | file[entry + 5] << 8;
  const int y = file[entry + 6] | file[entry + 7] << 8;
  return {std::min(x, width - 1), std::min(y, height - 1)};
}

}  // namespace

Qt::CursorShape pointer_shape(std::uint32_t number) {
  if (number >= 1 && number <= standard_pointers.size()) return standard_pointers[number - 1].shape;
  for (const StandardPointer& p : standard_pointers) {
    if (p.id == number) return p.shape;
  }
  return Qt::ArrowCursor;
}

std::optional<QCursor> pointer_from_file(ByteSpan pointer_data, QObject* window) {
  if (pointer_data.size() <= 4) return std::nullopt;
  const pictures::PictureKind kind = pictures::recognise_picture(pointer_data);
  if (kind != pictures::PictureKind::cursor && kind != pictures::PictureKind::icon) {
    return std::nullopt;
  }
  // The header tells the size before anything is decoded.
  const auto claim = pictures::claim_picture(pointer_data);
  if (!claim || claim->width > max_pointer_side || claim->height > max_pointer_side) {
    return std::nullopt;
  }
  std::shared_ptr<pictures::PictureBudget> budget;
  if (window != nullptr) budget = window_picture_budget(*window);
  const auto decoded = budget ? pictures::decode_picture(pointer_data, *budget)
                              : pictures::decode_picture(pointer_data);
  if (!decoded || decoded->layout != pictures::PixelLayout::bgra || decoded->width <= 0 ||
      decoded->height <= 0 || decoded->width > max_pointer_side ||
      decoded->height > max_pointer_side) {
    return std::nullopt;
  }
  // Blue, green, red and straight alpha, read as a little-endian word, are what Qt calls ARGB32.
  QImage image(decoded->width, decoded->height, QImage::Format_ARGB32);
  if (image.isNull()) return std::nullopt;
  const std::size_t row_bytes = static_cast<std::size_t>(decoded->row_bytes());
  for (int y = 0; y < decoded->height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    const std::uint8_t* in = decoded->pixels.data() + row_bytes * static_cast<std::size_t>(y);
    for (int x = 0; x < decoded->width; ++x, in += 4) line[x] = qRgba(in[2], in[1], in[0], in[3]);
  }
  const QPoint hot = kind == pictures::PictureKind::cursor
                         ? cursor_hot_spot(pointer_data, decoded->width, decoded->height)
                         : QPoint(decoded->width / 2, decoded->height / 2);
  return QCursor(QPixmap::fromImage(std::move(image)), hot.x(), hot.y());
}

QCursor mouse_pointer(ByteSpan pointer_data, QObject* window) {
  if (auto own = pointer_from_file(pointer_data, window)) return *own;
  return QCursor(pointer_shape(pointer_number(pointer_data)));
}

}  // namespace wufu
