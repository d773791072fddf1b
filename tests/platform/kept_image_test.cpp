// Painting in bands of rows, as the controls do to keep the toolkit's raster work on the calling
// thread, comes out pixel for pixel as one call over the whole area does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>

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

}  // namespace
}  // namespace wufu::testing
