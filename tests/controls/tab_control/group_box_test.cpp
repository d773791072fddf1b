// The group box: its caption at the stored end of the top edge in the stored colour, the
// background filling the whole box, and its children inside it, seen exactly when it is.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPalette>

#include <functional>

#include "platform/platform_values.h"
#include "tests/controls/tab_control/pages_fixture.h"
#include "tests/support/window_fixture.h"

namespace wufu::testing {
namespace {

constexpr ControlId tabs_id = 0x16010002;
constexpr ControlId box_id = 0x16010010;
constexpr ControlId inside_id = 0x16010011;
constexpr ControlId other_id = 0x16010003;

// A tab control with page 0 holding `other` and page 1 holding the group box, which holds a
// plain control at (32, 19).
WindowDescription box_window(const GroupBoxProperties& box) {
  return one_window({
      window_record(),
      plain_record(other_id, tabs_id, 16, 40),
      make_record(box_id, group_box_kind_code, "分组框1", tabs_id, 16, 29, 712, 163, {inside_id},
                  group_block(box)),
      plain_record(inside_id, box_id, 32, 19, 520, 136),
      make_record(tabs_id, tab_control_kind_code, "选择夹1", 0, 0, 0, 744, 432,
                  {other_id, 0, box_id}, tab_block(tab_properties({"一", "说明"}))),
  });
}

// The box as it paints itself, alone.
QImage paint_box(const GroupBoxProperties& box, QSize size = QSize(712, 163)) {
  PagesWindow w(box_window(box));
  EXPECT_TRUE(w.ok()) << w.error();
  if (!w.ok()) return {};
  GroupBox* g = w.group_box(box_id);
  g->resize(size);
  // The child would cover part of the box; only the box itself is looked at here.
  w.control(inside_id)->set_shown(false);
  return g->grab().toImage();
}

// The horizontal extent of the pixels in the top `rows` rows that are clearly of `ink`.
std::pair<int, int> ink_columns(const QImage& image, QColor ink, int rows) {
  int first = image.width(), last = -1;
  for (int y = 0; y < rows && y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor p = image.pixelColor(x, y);
      const int distance = std::abs(p.red() - ink.red()) + std::abs(p.green() - ink.green()) +
                           std::abs(p.blue() - ink.blue());
      if (distance < 200) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
    }
  }
  return {first, last};
}

TEST(GroupBoxCaption, SitsAtTheEndOfTheTopEdgeTheAlignmentNames) {
  struct Case {
    std::uint32_t alignment;
    const char* where;
  } cases[] = {{0, "left"}, {1, "centre"}, {2, "right"}, {7, "right"}, {0xFFFFFFFF, "right"}};
  for (const Case& t : cases) {
    GroupBoxProperties p = group_properties("版权声明：", t.alignment, 0xFFFFFF);
    p.text_colour = 0x0000FF;  // red, to find the caption among the frame's greys
    const QImage image = paint_box(p);
    ASSERT_FALSE(image.isNull());
    const auto [first, last] = ink_columns(image, QColor(255, 0, 0), 24);
    ASSERT_LE(first, last) << "no caption seen for alignment " << t.alignment;
    const int width = image.width();
    const int middle = (first + last) / 2;
    const std::string where = t.where;
    if (where == "left") {
      EXPECT_LT(first, 24) << t.alignment;
    } else if (where == "centre") {
      EXPECT_NEAR(middle, width / 2, 6) << t.alignment;
    } else {
      EXPECT_GT(last, width - 24) << t.alignment;
    }
  }
}

TEST(GroupBoxCaption, EmptyCaptionDrawsNoText) {
  GroupBoxProperties p = group_properties("", 0, 0xFFFFFF);
  p.text_colour = 0x0000FF;
  const QImage image = paint_box(p);
  const auto [first, last] = ink_columns(image, QColor(255, 0, 0), 24);
  EXPECT_GT(first, last);
}

TEST(GroupBoxBackground, FillsTheWholeBoxFrameAndCaptionAreaIncluded) {
  struct Case {
    ColourValue stored;
    QColor seen;  // invalid: the face colour
  } cases[] = {{0xFFFFFF, QColor(255, 255, 255)},
               {0x0000FF, QColor(255, 0, 0)},
               {0x00FF00, QColor(0, 255, 0)},
               {0x804020, QColor(0x20, 0x40, 0x80)},
               {unset_colour, QColor()}};
  for (const QSize size : {QSize(712, 163), QSize(120, 60)}) {
    for (const Case& t : cases) {
      const QImage image = paint_box(group_properties("版权声明：", 0, t.stored), size);
      ASSERT_FALSE(image.isNull());
      const QRgb expected = (t.seen.isValid() ? t.seen : face_colour()).rgb();
      const int w = image.width(), h = image.height();
      // Above the frame: the corners and the caption row beside the caption.
      for (QPoint at : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(w - 40, 3)}) {
        EXPECT_EQ(image.pixel(at), expected)
            << std::hex << t.stored << " at " << std::dec << at.x() << "," << at.y();
      }
      // Inside the frame the fill to the pixel, out to the frame line: from the middle, the
      // first other pixels lie within a few pixels of the box's edges (below the caption at the
      // top), and every pixel between them is the fill.
      const int mx = w / 2, my = h / 2 + 10;
      int left = mx, right = mx, top = my, bottom = my;
      while (left > 0 && image.pixel(left - 1, my) == expected) --left;
      while (right < w - 1 && image.pixel(right + 1, my) == expected) ++right;
      while (top > 0 && image.pixel(mx, top - 1) == expected) --top;
      while (bottom < h - 1 && image.pixel(mx, bottom + 1) == expected) ++bottom;
      EXPECT_LE(left, 4) << std::hex << t.stored;
      EXPECT_GE(right, w - 5) << std::hex << t.stored;
      EXPECT_LE(top, 30) << std::hex << t.stored;
      EXPECT_GE(bottom, h - 5) << std::hex << t.stored;
      int other = 0;
      for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) other += image.pixel(x, y) != expected;
      }
      EXPECT_EQ(other, 0) << std::hex << t.stored << " in a box of " << std::dec << w << "x" << h;
    }
  }
}

// A box too large to keep an image of its frame paints the frame band by band: the same fill to
// the pixel inside it, and the frame line at its edges.
TEST(GroupBoxBackground, ABoxLargerThanAnyScreenIsFilledToThePixelToo) {
  PagesWindow w(box_window(group_properties("版权声明：", 0, 0x0000FF)));
  ASSERT_TRUE(w.ok()) << w.error();
  GroupBox* g = w.group_box(box_id);
  w.control(inside_id)->set_shown(false);
  g->resize(6000, 3000);
  const QRgb red = QColor(255, 0, 0).rgb();
  for (const QRect part :
       {QRect(2900, 1400, 300, 200), QRect(0, 0, 300, 200), QRect(5700, 2800, 300, 200)}) {
    QImage image(part.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    g->render(&image, QPoint(), QRegion(part), QWidget::RenderFlags());
    int other = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) other += image.pixel(x, y) != red;
    }
    if (part.x() == 2900) {
      EXPECT_EQ(other, 0);
    } else {
      // The frame's corner and edges, and in the first the caption: a few lines of pixels.
      EXPECT_GT(other, 0) << part.x();
      EXPECT_LT(other, 300 * 12 + 3000) << part.x();
      EXPECT_EQ(image.pixel(150, 100), red) << part.x();
    }
  }
}

// The box paints each pixel of its rectangle, whatever was there before, so the window does not
// paint beneath it: a repaint of the window leaves the box's painting as it was.
TEST(GroupBoxBackground, PaintsEveryPixelSoNothingIsPaintedBeneath) {
  for (const ColourValue stored : {ColourValue(0xFFFFFF), unset_colour}) {
    PagesWindow w(box_window(group_properties("版权声明：", 0, stored)));
    ASSERT_TRUE(w.ok()) << w.error();
    GroupBox* g = w.group_box(box_id);
    EXPECT_TRUE(g->testAttribute(Qt::WA_OpaquePaintEvent));
    w.control(inside_id)->set_shown(false);
    for (const QColor marker : {QColor(1, 2, 3), QColor(250, 0, 250)}) {
      QImage image(g->size(), QImage::Format_RGB32);
      image.fill(marker);
      g->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
      int left = 0;
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) left += image.pixelColor(x, y) == marker;
      }
      EXPECT_EQ(left, 0) << std::hex << stored;
    }
  }
}

// The box keeps the layer of its frame between paints: after any change of what the frame is
// drawn from, a paint from the kept layer is what a box made fresh in the same state paints.
struct BoxChange {
  const char* name;
  std::function<void(GroupBox&)> apply;
  qreal ratio = 1;    // the ratio of the device painted into after the change
  bool shows = true;  // whether the box looks different afterwards
};

QImage box_painting(GroupBox& box, qreal ratio) {
  QImage image(box.size() * ratio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(QColor(20, 180, 60));
  box.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
  return image;
}

TEST(GroupBoxKeptFrame, AfterEachChangePaintsWhatAFreshBoxPaints) {
  const BoxChange changes[] = {
      {"nothing", [](GroupBox&) {}, 1, false},
      {"resized", [](GroupBox& g) { g.resize(300, 120); }},
      {"another palette",
       [](GroupBox& g) {
         darken_palette(g, {QPalette::Window, QPalette::Button, QPalette::Dark, QPalette::Light,
                            QPalette::Mid, QPalette::Shadow});
       }},
      {"another style", [](GroupBox& g) { g.setStyle(windows_style()); }},
      {"right to left", [](GroupBox& g) { g.setLayoutDirection(Qt::RightToLeft); }},
      {"disabled", [](GroupBox& g) { g.setEnabled(false); }},
      {"high density", [](GroupBox&) {}, 2},
  };
  for (const BoxChange& change : changes) {
    SCOPED_TRACE(change.name);
    PagesWindow kept(box_window(group_properties("版权声明：")));
    ASSERT_TRUE(kept.ok()) << kept.error();
    kept.control(inside_id)->set_shown(false);
    GroupBox& box = *kept.group_box(box_id);
    const QImage before = box_painting(box, 1);
    EXPECT_EQ(box_painting(box, 1), before) << "a second paint, from the kept layer";
    change.apply(box);
    QApplication::sendPostedEvents();
    const QImage after = box_painting(box, change.ratio);
    EXPECT_EQ(box_painting(box, change.ratio), after);
    EXPECT_EQ(box_painting(box, change.ratio), after);

    PagesWindow fresh(box_window(group_properties("版权声明：")));
    ASSERT_TRUE(fresh.ok()) << fresh.error();
    fresh.control(inside_id)->set_shown(false);
    change.apply(*fresh.group_box(box_id));
    QApplication::sendPostedEvents();
    EXPECT_EQ(after, box_painting(*fresh.group_box(box_id), change.ratio));
    if (change.shows) {
      EXPECT_NE(after, before) << "the change shows nothing: the case proves nothing";
    }
  }
}

TEST(GroupBoxChildren, PlacedFromTheBoxAndSeenExactlyWithIt) {
  PagesWindow w(box_window(group_properties("版权声明：", 0, 0xFFFFFF)));
  ASSERT_TRUE(w.ok()) << w.error();
  QWidget* box = w.widget(box_id);
  QWidget* inside = w.widget(inside_id);
  QWidget* window = w.window_widget();
  EXPECT_EQ(box->parentWidget(), w.widget(tabs_id));
  EXPECT_EQ(box->geometry(), QRect(16, 29, 712, 163));
  EXPECT_EQ(inside->parentWidget(), box);
  EXPECT_EQ(inside->pos(), QPoint(32, 19));
  EXPECT_EQ(inside->mapTo(window, QPoint(0, 0)), QPoint(48, 48));

  TabControl* tabs = w.tab_control(tabs_id);
  EXPECT_FALSE(box->isVisibleTo(window));
  EXPECT_FALSE(inside->isVisibleTo(window));
  click_tab(*tabs, 1);
  EXPECT_TRUE(box->isVisibleTo(window));
  EXPECT_TRUE(inside->isVisibleTo(window));
  click_tab(*tabs, 0);
  EXPECT_FALSE(box->isVisibleTo(window));
  EXPECT_FALSE(inside->isVisibleTo(window));
  // The child itself stays shown; it is its box that hides it.
  EXPECT_TRUE(w.control(inside_id)->is_shown());
}

TEST(GroupBoxFont, StoredFontRecordOrTheDefaultGuiFont) {
  PagesWindow plain(box_window(group_properties("版权声明：")));
  ASSERT_TRUE(plain.ok()) << plain.error();
  EXPECT_EQ(plain.group_box(box_id)->caption_font(), default_gui_font());
  EXPECT_EQ(plain.group_box(box_id)->caption(), QStringLiteral("版权声明："));

  GroupBoxProperties p = group_properties("版权声明：");
  LogFont lf;
  lf.height = -18;
  lf.weight = 400;
  lf.set_face("DejaVu Serif");
  p.font = write_font_description(lf);
  PagesWindow styled(box_window(p));
  ASSERT_TRUE(styled.ok()) << styled.error();
  EXPECT_EQ(styled.group_box(box_id)->caption_font().pixelSize(), 18);
  // The box's font is its own: the control inside keeps the window's.
  EXPECT_EQ(styled.widget(inside_id)->font(), styled.window_widget()->font());
}

}  // namespace
}  // namespace wufu::testing
