// The mouse pointer over each control, made from its record's pointer data: the standard pointer
// a number names, or a cursor or icon file of its own with its hot spot.
#include <gtest/gtest.h>
#include <png.h>
#include <QCursor>
#include <QImage>
#include <QPixmap>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "pictures/picture_budget.h"
#include "platform/mouse_pointer.h"
#include "tests/pictures/picture_fixtures.h"
#include "tests/support/window_fixture.h"

namespace wufu {
namespace {

using testing::LoadedWindow;
using testing::make_record;
using testing::one_window;
using testing::window_record;

Bytes word(std::uint32_t v) {
  return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
          static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
}

void put16(Bytes& b, unsigned v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(Bytes& b, std::uint32_t v) {
  const Bytes w = word(v);
  b.insert(b.end(), w.begin(), w.end());
}

// The header of an icon (type 1) or cursor (type 2) file and its one directory entry, for an image
// of `image_size` bytes that follows at offset 22: `width` and `height` as the entry holds them (0
// for 256), then the two words that are a cursor's hot spot, or an icon's planes and bits per
// pixel.
Bytes icon_directory(unsigned type, std::uint8_t width, std::uint8_t height, unsigned word_x,
                     unsigned word_y, std::uint32_t image_size) {
  Bytes file;
  put16(file, 0);
  put16(file, type);
  put16(file, 1);
  file.push_back(width);
  file.push_back(height);
  file.push_back(0);
  file.push_back(0);
  put16(file, word_x);
  put16(file, word_y);
  put32(file, image_size);
  put32(file, 22);
  return file;
}

// An icon (type 1) or cursor (type 2) file of one 32-bit image: its directory entry holds the hot
// spot of a cursor; the image is a device-independent bitmap of twice its height (colour rows
// bottom first, then the mask), its pixel (x, y) given by `colour` as ARGB.
Bytes icon_file(unsigned type, int width, int height, int hot_x, int hot_y,
                QRgb (*colour)(int x, int y)) {
  Bytes dib;
  put32(dib, 40);
  put32(dib, static_cast<std::uint32_t>(width));
  put32(dib, static_cast<std::uint32_t>(height * 2));
  put16(dib, 1);   // planes
  put16(dib, 32);  // bits per pixel
  for (int i = 0; i < 6; ++i) put32(dib, 0);
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const QRgb c = colour(x, y);
      dib.push_back(static_cast<std::uint8_t>(qBlue(c)));
      dib.push_back(static_cast<std::uint8_t>(qGreen(c)));
      dib.push_back(static_cast<std::uint8_t>(qRed(c)));
      dib.push_back(static_cast<std::uint8_t>(qAlpha(c)));
    }
  }
  const int mask_row = (width + 31) / 32 * 4;
  dib.insert(dib.end(), std::size_t(mask_row) * height, 0);

  Bytes file = icon_directory(
      type, static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(height),
      static_cast<unsigned>(type == 2 ? hot_x : 1), static_cast<unsigned>(type == 2 ? hot_y : 32),
      static_cast<std::uint32_t>(dib.size()));
  file.insert(file.end(), dib.begin(), dib.end());
  return file;
}

QRgb quarters(int x, int y) {
  if (y < 8) return x < 8 ? qRgba(255, 0, 0, 255) : qRgba(0, 255, 0, 255);
  return x < 8 ? qRgba(0, 0, 255, 255) : qRgba(0, 0, 0, 0);
}

struct NumberCase {
  std::uint32_t number;
  Qt::CursorShape shape;
};

void PrintTo(const NumberCase& c, std::ostream* os) {
  *os << "number " << c.number;
}

class PointerNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(PointerNumbers, NameTheDesktopsMatchingPointer) {
  const NumberCase c = GetParam();
  EXPECT_EQ(pointer_shape(c.number), c.shape) << c.number;
  // Stored as the first u32 of the pointer data, the number gives the same pointer.
  EXPECT_EQ(mouse_pointer(word(c.number), nullptr).shape(), c.shape) << c.number;
}

INSTANTIATE_TEST_SUITE_P(
    Table, PointerNumbers,
    ::testing::Values(
        NumberCase{0, Qt::ArrowCursor}, NumberCase{32512, Qt::ArrowCursor},
        NumberCase{32513, Qt::IBeamCursor}, NumberCase{32514, Qt::WaitCursor},
        NumberCase{32515, Qt::CrossCursor}, NumberCase{32516, Qt::UpArrowCursor},
        NumberCase{32642, Qt::SizeFDiagCursor}, NumberCase{32643, Qt::SizeBDiagCursor},
        NumberCase{32644, Qt::SizeHorCursor}, NumberCase{32645, Qt::SizeVerCursor},
        NumberCase{32646, Qt::SizeAllCursor}, NumberCase{32648, Qt::ForbiddenCursor},
        NumberCase{32649, Qt::PointingHandCursor}, NumberCase{32650, Qt::BusyCursor},
        NumberCase{32651, Qt::WhatsThisCursor},
        // 1 to 14: the same list in its order.
        NumberCase{1, Qt::ArrowCursor}, NumberCase{2, Qt::IBeamCursor},
        NumberCase{3, Qt::WaitCursor}, NumberCase{4, Qt::CrossCursor},
        NumberCase{5, Qt::UpArrowCursor}, NumberCase{6, Qt::SizeFDiagCursor},
        NumberCase{7, Qt::SizeBDiagCursor}, NumberCase{8, Qt::SizeHorCursor},
        NumberCase{9, Qt::SizeVerCursor}, NumberCase{10, Qt::SizeAllCursor},
        NumberCase{11, Qt::ForbiddenCursor}, NumberCase{12, Qt::PointingHandCursor},
        NumberCase{13, Qt::BusyCursor}, NumberCase{14, Qt::WhatsThisCursor},
        // Every other number is the arrow: the gaps of the list, its neighbours, the extremes.
        NumberCase{15, Qt::ArrowCursor}, NumberCase{32511, Qt::ArrowCursor},
        NumberCase{32517, Qt::ArrowCursor}, NumberCase{32640, Qt::ArrowCursor},
        NumberCase{32641, Qt::ArrowCursor}, NumberCase{32647, Qt::ArrowCursor},
        NumberCase{32652, Qt::ArrowCursor}, NumberCase{0xFFFFFFFF, Qt::ArrowCursor}),
    [](const ::testing::TestParamInfo<NumberCase>& info) {
      return "number_" + std::to_string(info.param.number);
    });

TEST(PointerData, ShorterThanFourBytesGivesItsFirstByte) {
  EXPECT_EQ(mouse_pointer({}, nullptr).shape(), Qt::ArrowCursor);
  EXPECT_EQ(mouse_pointer(Bytes{2}, nullptr).shape(), Qt::IBeamCursor);
  EXPECT_EQ(mouse_pointer(Bytes{12, 0xFF, 0xFF}, nullptr).shape(), Qt::PointingHandCursor);
  // Longer data that hold no cursor or icon file: the first u32.
  Bytes longer = word(32515);
  longer.push_back(7);
  EXPECT_EQ(mouse_pointer(longer, nullptr).shape(), Qt::CrossCursor);
}

TEST(PointerData, ACursorFileIsThatPointerWithItsHotSpot) {
  const Bytes file = icon_file(2, 16, 16, 5, 11, &quarters);
  const QCursor pointer = mouse_pointer(file, nullptr);
  EXPECT_EQ(pointer.shape(), Qt::BitmapCursor);
  EXPECT_EQ(pointer.hotSpot(), QPoint(5, 11));
  const QImage image = pointer.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(image.size(), QSize(16, 16));
  EXPECT_EQ(image.pixel(2, 2), qRgba(255, 0, 0, 255));
  EXPECT_EQ(image.pixel(12, 2), qRgba(0, 255, 0, 255));
  EXPECT_EQ(image.pixel(2, 12), qRgba(0, 0, 255, 255));
  EXPECT_EQ(qAlpha(image.pixel(12, 12)), 0);
}

TEST(PointerData, AnIconFileIsThatPointerWithTheHotSpotAtItsCentre) {
  const QCursor pointer = mouse_pointer(icon_file(1, 16, 16, 0, 0, &quarters), nullptr);
  EXPECT_EQ(pointer.shape(), Qt::BitmapCursor);
  EXPECT_EQ(pointer.hotSpot(), QPoint(8, 8));
}

TEST(PointerData, AHotSpotOutsideTheImageIsKeptInside) {
  const QCursor pointer = mouse_pointer(icon_file(2, 16, 16, 40, 300, &quarters), nullptr);
  EXPECT_EQ(pointer.shape(), Qt::BitmapCursor);
  EXPECT_EQ(pointer.hotSpot(), QPoint(15, 15));
}

TEST(PointerData, AFileThatDoesNotDecodeIsTheArrow) {
  Bytes damaged = icon_file(2, 16, 16, 5, 5, &quarters);
  damaged.resize(30);  // the directory, and the image cut short
  EXPECT_EQ(mouse_pointer(damaged, nullptr).shape(), Qt::ArrowCursor);
  // Only a cursor or icon file is a pointer of its own: a file of another picture kind is not.
  Bytes bmp = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(mouse_pointer(bmp, nullptr).shape(), Qt::ArrowCursor);
}

// An icon or cursor file whose image is a PNG that claims 60000 x 60000 pixels: no pointer of its
// own (the claim is refused before anything is decoded).
TEST(PointerData, AFileThatClaimsAHugeImageIsTheArrow) {
  const Bytes png = pictures::testing::with_png_size(
      pictures::testing::encode_png(1, 1, PNG_FORMAT_RGBA, std::array<std::uint8_t, 4>{}.data()),
      60000, 60000);
  for (unsigned type : {1u, 2u}) {
    // 256 x 256 as the directory counts.
    Bytes file = icon_directory(type, 0, 0, 0, 32, static_cast<std::uint32_t>(png.size()));
    file.insert(file.end(), png.begin(), png.end());
    EXPECT_EQ(mouse_pointer(file, nullptr).shape(), Qt::ArrowCursor) << type;
  }
}

// The controls and the window each take their record's pointer; a pointer file's pixels come out
// of the window's picture budget, and without them it is the arrow.
TEST(PointerData, EveryRecordGetsItsOwnPointer) {
  constexpr std::uint16_t label_kind = 10;
  constexpr std::uint16_t picture_box_kind = 6;
  constexpr std::uint16_t group_box_kind = 9;
  std::vector<Record> records{
      window_record(),
      make_record(0x16010002, label_kind, "标签1", 0, 0, 0, 20, 20),
      make_record(0x16010003, picture_box_kind, "图片框1", 0, 20, 0, 20, 20),
      make_record(0x16010004, group_box_kind, "分组框1", 0, 40, 0, 20, 20),
      make_record(0x16010005, label_kind, "标签2", 0, 60, 0, 20, 20),
  };
  records[0].common.pointer_data = word(32513);
  records[1].common.pointer_data = Bytes{12};
  records[2].common.pointer_data = word(32646);
  records[3].common.pointer_data = word(99999);
  records[4].common.pointer_data = icon_file(2, 16, 16, 3, 4, &quarters);
  {
    LoadedWindow window(one_window(records));
    ASSERT_TRUE(window.ok()) << window.error();
    EXPECT_EQ(window.window_widget()->cursor().shape(), Qt::IBeamCursor);
    EXPECT_EQ(window.widget(0x16010002)->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(window.widget(0x16010003)->cursor().shape(), Qt::SizeAllCursor);
    EXPECT_EQ(window.widget(0x16010004)->cursor().shape(), Qt::ArrowCursor);
    const QCursor own = window.widget(0x16010005)->cursor();
    EXPECT_EQ(own.shape(), Qt::BitmapCursor);
    EXPECT_EQ(own.hotSpot(), QPoint(3, 4));
  }
  const std::int64_t limit = pictures::PictureBudget::window_limit();
  pictures::PictureBudget::set_window_limit(16 * 16 * 4 - 1);
  {
    LoadedWindow window(one_window(records));
    ASSERT_TRUE(window.ok()) << window.error();
    EXPECT_EQ(window.widget(0x16010005)->cursor().shape(), Qt::ArrowCursor);
  }
  pictures::PictureBudget::set_window_limit(limit);
}

}  // namespace
}  // namespace wufu
