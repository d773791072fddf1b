// Painting in bands of rows, as the controls do to keep the toolkit's raster work on the calling
// thread, comes out pixel for pixel as one call over the whole area does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QWidget>

#include <functional>

#include "platform/kept_image.h"

namespace wufu::testing {
namespace {

QImage painted(qreal ratio, const std::function<void(QPainter&)>& paint) {
  QImage image(QSize(300, 230) * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(QColor(20, 180, 60));
  QPainter painter(&image);
  // A clip of several rectangles, as a widget's paint region often is.
  painter.setClipRegion(QRegion(0, 0, 300, 230) - QRegion(40, 50, 30, 100));
  paint(painter);
  painter.end();
  return image;
}

TEST(PaintingInBands, IsWhatOnePaintOverTheWholeAreaPaints) {
  QPixmap kept(260, 200);
  kept.fill(Qt::white);
  {
    QPainter on(&kept);
    on.setRenderHint(QPainter::Antialiasing);
    on.setBrush(QColor(200, 40, 40));
    on.drawEllipse(QRectF(3.5, 2.25, 250, 193));
  }
  QStyleOptionTabWidgetFrame frame;
  frame.rect = QRect(10, 12, 270, 205);
  frame.palette = QApplication::palette();
  frame.tabBarRect = QRect(12, 0, 120, 14);
  frame.selectedTabRect = QRect(40, 0, 40, 14);
  QStyle* style = QApplication::style();
  const QRect area(7, 9, 281, 211);
  for (const qreal ratio : {1.0, 2.0}) {
    SCOPED_TRACE(ratio);
    if (ratio == 1.0) {
      EXPECT_EQ(painted(ratio,
                        [&](QPainter& p) {
                          draw_kept_image(p, QPoint(9, 11), kept, QRect(5, 3, 240, 190));
                        }),
                painted(ratio, [&](QPainter& p) {
                  p.drawPixmap(QPoint(9, 11), kept, QRect(5, 3, 240, 190));
                }));
    }
    EXPECT_EQ(painted(ratio,
                      [&](QPainter& p) {
                        paint_in_bands(p, area, [&](const QRect&) {
                          style->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &p);
                        });
                      }),
              painted(ratio, [&](QPainter& p) {
                style->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &p);
              }));
    EXPECT_EQ(painted(ratio,
                      [&](QPainter& p) {
                        paint_in_bands(
                            p, area, [&](const QRect& band) { p.fillRect(band, QColor(1, 2, 3)); });
                      }),
              painted(ratio, [&](QPainter& p) { p.fillRect(area, QColor(1, 2, 3)); }));
  }
}

// A few bands for what a screen shows; one paint for an area far taller than any screen, which a
// description may ask for, rather than thousands.
TEST(PaintingInBands, OnlyWhileTheBandsAreFew) {
  QImage image(8, 8, QImage::Format_RGB32);
  QPainter painter(&image);
  struct Case {
    int rows;
    int paints;
  };
  for (const Case& c : {Case{1, 1}, Case{16, 1}, Case{17, 2}, Case{432, 27},
                        Case{band_rows * most_bands, most_bands}, Case{1000000, 1}}) {
    int paints = 0;
    paint_in_bands(painter, QRect(0, 0, 30000, c.rows), [&](const QRect&) { ++paints; });
    EXPECT_EQ(paints, c.paints) << c.rows;
  }
  int none = 0;
  paint_in_bands(painter, QRect(), [&](const QRect&) { ++none; });
  EXPECT_EQ(none, 0);
}

// The rule every kept image follows: made at the second paint in a row of one key, copied while
// the key stays, dropped with any other key, where keeping is not allowed, or when forgotten.
TEST(KeptImageRule, MadeAtTheSecondPaintOfOneKeyAndCopiedWhileItStays) {
  struct Look {
    int value = 0;
    bool operator==(const Look&) const = default;
  };
  using Kept = KeptImage<Look>;
  const QWidget widget;
  const auto key = [&](int value, QSize size = QSize(20, 10), qreal ratio = 1) {
    return Kept::Key{image_basis(widget, size, ratio), {value}};
  };
  Kept kept;
  int made = 0;
  const auto make = [&] {
    ++made;
    QPixmap image(20, 10);
    image.fill(Qt::red);
    return image;
  };
  // Each step: the key painted, whether keeping is allowed, whether an image comes back and how
  // many have been made by then.
  struct Step {
    const char* what;
    Kept::Key key;
    bool allowed;
    bool image;
    int made;
  };
  const Step steps[] = {
      {"first paint", key(1), true, false, 0},
      {"second paint of one key", key(1), true, true, 1},
      {"third", key(1), true, true, 1},
      {"another look", key(2), true, false, 1},
      {"its second paint", key(2), true, true, 2},
      {"another size", key(2, QSize(21, 10)), true, false, 2},
      {"another ratio", key(2, QSize(21, 10), 2), true, false, 2},
      {"the same again", key(2, QSize(21, 10), 2), true, true, 3},
      {"not allowed", key(2, QSize(21, 10), 2), false, false, 3},
      {"allowed again: a first paint", key(2, QSize(21, 10), 2), true, false, 3},
  };
  for (const Step& step : steps) {
    const QPixmap* image = kept.for_paint(step.key, step.allowed, make);
    EXPECT_EQ(image != nullptr, step.image) << step.what;
    EXPECT_EQ(made, step.made) << step.what;
    EXPECT_EQ(kept.holds(step.key), step.image) << step.what;
  }
  ASSERT_TRUE(kept.for_paint(key(3), true, make) == nullptr);
  ASSERT_NE(kept.for_paint(key(3), true, make), nullptr);
  kept.forget();
  EXPECT_FALSE(kept.holds_any());
  EXPECT_EQ(kept.for_paint(key(3), true, make), nullptr) << "forgotten: a first paint again";
  // A make that gives no image: the paint paints afresh.
  Kept none;
  none.for_paint(key(1), true, [] { return QPixmap(); });
  EXPECT_EQ(none.for_paint(key(1), true, [] { return QPixmap(); }), nullptr);
}

// What the basis holds changes the key: the widget's palette, font, direction and state.
TEST(KeptImageRule, TheBasisFollowsTheWidget) {
  QWidget widget;
  const ImageBasis before = image_basis(widget, QSize(5, 5), 1);
  EXPECT_EQ(image_basis(widget, QSize(5, 5), 1), before);
  const std::function<void(QWidget&)> changes[] = {
      [](QWidget& w) {
        QPalette p = w.palette();
        p.setColor(QPalette::Window, QColor(1, 2, 3));
        w.setPalette(p);
      },
      [](QWidget& w) {
        QFont f = w.font();
        f.setPixelSize(31);
        w.setFont(f);
      },
      [](QWidget& w) { w.setLayoutDirection(Qt::RightToLeft); },
      [](QWidget& w) { w.setEnabled(false); },
  };
  for (const auto& change : changes) {
    QWidget changed;
    change(changed);
    EXPECT_FALSE(image_basis(changed, QSize(5, 5), 1) == before);
  }
}

}  // namespace
}  // namespace wufu::testing
