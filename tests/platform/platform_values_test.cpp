// Colour values and font descriptions turned into the toolkit's colours and fonts.
#include <gtest/gtest.h>
#include <QApplication>
#include <QFontInfo>
#include <QPalette>
#include <QWidget>

#include <optional>
#include <string>

#include "format/font_description.h"
#include "format/gbk.h"
#include "platform/platform_values.h"

namespace wufu {
namespace {

// Builds a font record whose fields other than face and height are the same in every test. The
// face is converted to GBK and the optional is dereferenced, so every face passed here must be one
// GBK can hold.
LogFont stored_font(const char* face_utf8, std::int32_t height) {
  LogFont f;
  f.height = height;
  f.weight = 400;
  f.char_set = 134;
  f.out_precision = 10;
  f.clip_precision = 2;
  f.quality = 1;
  f.pitch_and_family = 0x32;
  f.set_face(*to_gbk(QString::fromUtf8(face_utf8)));
  return f;
}

// The GBK conversions keep one codec per thread; no conversion may see what an earlier one left
// behind: a lead byte without its trail byte, or an error.
TEST(GbkText, EachConversionStartsClean) {
  // Each case first converts `before` through both decoders, then checks that `gbk` decodes to
  // `utf8`. A nullopt `utf8` means the decode must fail, and then the reverse checks are skipped.
  struct Case {
    const char* what;
    std::string before;  // converted first, and left unfinished or failed
    std::string gbk;
    std::optional<std::string> utf8;
  };
  const Case cases[] = {
      {"after a lone lead byte", "\xD1", "ab", "ab"},
      {"after a failed conversion", "\xFF\xFF", "\xD1\xA1", "\xE9\x80\x89"},
      {"a lone lead byte at the end", "ab", "a\xD1", std::nullopt},
      {"a lone lead byte, twice", "a\xD1", "a\xD1", std::nullopt},
  };
  // The results of the `before` conversions are discarded; only what they leave in the per-thread
  // codec matters.
  for (const Case& c : cases) {
    (void)gbk_to_utf8(c.before);
    (void)from_gbk(c.before);
    EXPECT_EQ(gbk_to_utf8(c.gbk), c.utf8) << c.what;
    // Round trip, only for cases that decode: both decoders agree, and the UTF-8 encodes back to
    // exactly the same GBK bytes.
    if (c.utf8) {
      EXPECT_EQ(from_gbk(c.gbk).toStdString(), *c.utf8) << c.what;
      EXPECT_EQ(utf8_to_gbk(*c.utf8), c.gbk) << c.what;
    }
  }
  // A character GBK cannot hold fails its conversion, and the next conversion is not hurt by it.
  EXPECT_FALSE(utf8_to_gbk("\xE0\xB8\x81"));
  // Runs right after a failed encode, so it shows that the failure left nothing behind in the
  // encoder.
  EXPECT_EQ(utf8_to_gbk("\xE9\x80\x89"), "\xD1\xA1");
  EXPECT_FALSE(to_gbk(QString::fromUtf8("\xE0\xB8\x81")));
  EXPECT_EQ(to_gbk(QStringLiteral("ok")), "ok");
  // A sequence cut off at the end of a text is not UTF-8.
  EXPECT_FALSE(is_utf8("\xE9\x80"));
  EXPECT_TRUE(is_utf8("ok"));
  // The encoder also rejects a truncated UTF-8 sequence, and the plain text that follows still
  // converts.
  EXPECT_FALSE(utf8_to_gbk("\xE9\x80"));
  EXPECT_EQ(utf8_to_gbk("ok"), "ok");
}

TEST(ColourValue, UnsetFollowsTheFaceColourAtEachUse) {
  QWidget w;
  QPalette p = w.palette();
  p.setColor(QPalette::Button, QColor(10, 20, 30));
  w.setPalette(p);
  // With unset_colour the resolver reads the widget's Button role at each call, so a palette
  // change shows up without storing anything new.
  EXPECT_EQ(resolve_background_colour(unset_colour, &w), QColor(10, 20, 30));
  p.setColor(QPalette::Button, QColor(40, 50, 60));
  w.setPalette(p);
  EXPECT_EQ(resolve_background_colour(unset_colour, &w), QColor(40, 50, 60));
  // A set value is used as it stands, whatever the palette holds.
  EXPECT_EQ(resolve_background_colour(0x00FFFFFF, &w), QColor(255, 255, 255));
  // 0x00BBGGRR
  EXPECT_EQ(resolve_background_colour(0x00332211, &w), QColor(0x11, 0x22, 0x33));
  // text_colour reads the same 0x00BBGGRR layout; zero here is an ordinary colour, black.
  EXPECT_EQ(text_colour(0x00000000), QColor(0, 0, 0));
}

TEST(FontDescription, AnyCountButSixtyGivesTheDefaultGuiFont) {
  const Bytes sixty = write_font_description(stored_font("造字工房悦圆演示版常规体", -20));
  // Lengths 0, 59 and 4 are prefixes of a valid 60-byte description, and the 61-byte case below
  // also falls back, so only exactly 60 bytes is read as a font.
  for (std::size_t n : {std::size_t{0}, std::size_t{59}, std::size_t{4}}) {
    EXPECT_EQ(make_font(ByteSpan(sixty.data(), n)), default_gui_font()) << n;
  }
  Bytes sixty_one = sixty;
  sixty_one.push_back(0);
  EXPECT_EQ(make_font(sixty_one), default_gui_font());
}

TEST(FontDescription, AMissingFaceKeepsTheStoredPixelHeight) {
  for (int height : {20, 16, 14}) {
    const QFont font =
        make_font(write_font_description(stored_font("造字工房悦圆演示版常规体", -height)));
    // The stored height is negative and its magnitude becomes the pixel size (-20 gives 20).
    // QFontInfo checks that the font actually matched keeps that size too.
    EXPECT_EQ(font.pixelSize(), height);
    EXPECT_EQ(QFontInfo(font).pixelSize(), height);
    EXPECT_EQ(font.weight(), QFont::Normal);
    EXPECT_FALSE(font.italic());
  }
}

TEST(FontDescription, StyleBytesAreApplied) {
  LogFont f = stored_font("Sans", -12);
  f.weight = 700;
  f.italic = 1;
  f.underline = 1;
  f.strike_out = 1;
  const QFont font = make_font(write_font_description(f));
  // Weight 700 maps to QFont::Bold, and each nonzero style byte turns its flag on.
  EXPECT_EQ(font.weight(), QFont::Bold);
  EXPECT_TRUE(font.italic());
  EXPECT_TRUE(font.underline());
  EXPECT_TRUE(font.strikeOut());
}

TEST(FontDescription, LeftoversAndTheCharacterSetChangeNothing) {
  LogFont plain = stored_font("萝莉体 第二版", -14);
  LogFont changed = plain;
  changed.char_set = 0;
  changed.quality = 5;
  changed.pitch_and_family = 0;
  // Leftover bytes fill the face field after the face, so the written bytes differ while face()
  // reads the same.
  const Bytes leftovers(31 - plain.face().size(), 0x5A);
  changed.set_face(plain.face(), leftovers);
  // Guards that the changes really reach the bytes; otherwise the equality below would prove
  // nothing.
  ASSERT_NE(write_font_description(plain), write_font_description(changed));
  EXPECT_EQ(changed.face(), plain.face());
  EXPECT_EQ(make_font(write_font_description(plain)), make_font(write_font_description(changed)));
  EXPECT_EQ(make_font(write_font_description(plain)).family(), QString::fromUtf8("萝莉体 第二版"));
}

TEST(FontDescription, ReadsTheRecordLayout) {
  const LogFont f = stored_font("造字工房悦圆演示版常规体", -16);
  const Bytes b = write_font_description(f);
  ASSERT_EQ(b.size(), 60u);
  // The height is little-endian two's complement: -16 is 0xFFFFFFF0, so byte 0 is 0xF0.
  EXPECT_EQ(b[0], 0xF0);  // -16
  // char_set sits at byte 23 and pitch_and_family at byte 27.
  EXPECT_EQ(b[23], 134);
  EXPECT_EQ(b[27], 0x32);
  auto back = parse_font_description(b);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->height, -16);
  EXPECT_EQ(back->face(), f.face());
  // Writing the parsed record gives back the same 60 bytes.
  EXPECT_EQ(write_font_description(*back), b);
}

}  // namespace
}  // namespace wufu
