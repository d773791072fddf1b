// The stored window on a stock desktop: only Noto CJK among the Chinese faces (the fixture
// fontconfig rejects the AR PL faces), in the locale that the command line names. Every label
// shows its whole text inside its box, in Simplified Chinese glyph forms, as do the tab captions.
//
//   stock_fonts_test --locale=zh_CN.UTF-8 [gtest flags]
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QImage>
#include <QRawFont>
#include <QRegularExpression>
#include <QTabBar>
#include <QTextLayout>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "controls/label/label.h"
#include "controls/label/label_font.h"
#include "controls/label/label_text.h"
#include "format/gbk.h"
#include "platform/chinese_face.h"
#include "platform/platform_values.h"
#include "tests/controls/label/label_fixture.h"
#include "tests/support/window_fixture.h"

namespace wufu::testing {
namespace {

const QString simplified = QStringLiteral("Noto Sans CJK SC");

QStringList faces_drawing(const QTextLayout& layout) {
  QStringList faces;
  for (const QGlyphRun& run : layout.glyphRuns()) {
    const QString face = run.rawFont().familyName();
    if (!faces.contains(face)) faces.append(face);
  }
  return faces;
}

struct ShownLabel {
  std::string name;
  Label* label = nullptr;
};

std::vector<ShownLabel> stored_labels(const LoadedWindow& window) {
  std::vector<ShownLabel> labels;
  const WindowEntry* entry = window.description().find(test_window_id);
  if (entry == nullptr) return labels;
  for (const Record& r : entry->records) {
    if (auto* label = dynamic_cast<Label*>(window.widget(r.id)))
      labels.push_back({gbk_to_utf8(r.common.name).value_or("?"), label});
  }
  return labels;
}

TEST(StockFonts, OnlyNotoCjkIsThere) {
  for (const QString& family : QFontDatabase::families())
    EXPECT_FALSE(family.startsWith(QStringLiteral("AR PL"))) << family.toStdString();
  EXPECT_TRUE(QFontDatabase::hasFamily(simplified));
  EXPECT_EQ(simplified_chinese_face(QStringLiteral("造字工房悦圆演示版常规体")), simplified);
  EXPECT_EQ(simplified_chinese_face(QStringLiteral("萝莉体 第二版")), simplified);
}

TEST(StockFonts, EveryStoredLabelShowsItsWholeTextInsideItsBoxInSimplifiedForms) {
  LoadedWindow window(stored_block());
  ASSERT_TRUE(window.ok()) << window.error();
  const std::vector<ShownLabel> labels = stored_labels(window);
  ASSERT_EQ(labels.size(), 10u);
  for (const ShownLabel& s : labels) {
    SCOPED_TRACE(s.name);
    Label& label = *s.label;
    const QRect inner = label.inner_area();
    const QFont font = label_font(label.properties().font);
    const LabelTextLayout laid_out =
        lay_out_label_text(label.text(), font, inner.size(), label.properties());
    ASSERT_TRUE(laid_out.layout);
    EXPECT_TRUE(laid_out.whole_text);

    // Every glyph's ink lies inside the box; wrapped text also keeps its line boxes inside.
    QRectF ink;
    for (const QGlyphRun& run : laid_out.layout->glyphRuns()) {
      const QList<quint32> glyphs = run.glyphIndexes();
      const QList<QPointF> positions = run.positions();
      for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
        const QRectF glyph = run.rawFont().boundingRect(glyphs[i]);
        if (!glyph.isEmpty()) ink |= glyph.translated(positions[i]);
      }
    }
    const QRectF box(0, 0, inner.width(), inner.height());
    EXPECT_TRUE(box.contains(ink))
        << ink.left() << "," << ink.top() << " .. " << ink.right() << "," << ink.bottom() << " in "
        << inner.width() << "x" << inner.height();
    if (label.properties().word_wrap == 1) {
      EXPECT_LE(laid_out.line_boxes.bottom(), inner.height()) << laid_out.line_count << " lines";
      EXPECT_LE(laid_out.line_boxes.right(), inner.width());
    }
    EXPECT_EQ(faces_drawing(*laid_out.layout), QStringList{simplified});

    // What is painted is what is laid out: one band of ink per line that holds text.
    const QImage image = label.grab().toImage();
    const QColor background = image.pixelColor(inner.right(), inner.bottom());
    int lines_with_text = 0;
    for (int i = 0; i < laid_out.layout->lineCount(); ++i) {
      const QTextLine line = laid_out.layout->lineAt(i);
      const QString shown = laid_out.layout->text().mid(line.textStart(), line.textLength());
      if (!shown.trimmed().isEmpty()) ++lines_with_text;
    }
    EXPECT_EQ(int(ink_bands(image, background).size()), lines_with_text);
  }
}

TEST(StockFonts, TheTabCaptionsAreInSimplifiedForms) {
  LoadedWindow window(stored_block());
  ASSERT_TRUE(window.ok()) << window.error();
  const auto* bar = window.window_widget()->findChild<QTabBar*>();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->count(), 9);
  for (int i = 0; i < bar->count(); ++i) {
    // Latin ("AR") may keep the desktop's face; the Chinese comes in Simplified forms.
    const QString chinese = bar->tabText(i).remove(QRegularExpression(QStringLiteral("[A-Za-z&]")));
    QTextLayout han(chinese, bar->font());
    han.beginLayout();
    han.createLine();
    han.endLayout();
    EXPECT_EQ(faces_drawing(han), QStringList{simplified}) << bar->tabText(i).toStdString();
  }
}

}  // namespace
}  // namespace wufu::testing

// The fixture's fonts and the locale are in place before the toolkit and fontconfig start.
int main(int argc, char** argv) {
  setenv("FONTCONFIG_FILE", WUFU_STOCK_FONTS_CONF, 1);
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--locale=", 9) == 0) {
      setenv("LANG", argv[i] + 9, 1);
      setenv("LC_ALL", argv[i] + 9, 1);
    }
  }
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
