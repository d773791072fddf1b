// The window's palette on dark and light desktops: the stored black texts stay readable on a dark
// face colour, and a light desktop's palette is left alone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPalette>

#include <vector>

#include "controls/label/label.h"
#include "platform/readable_palette.h"
#include "tests/support/window_fixture.h"

namespace wufu::testing {
namespace {

TEST(ContrastRatio, IsTheOneOfWcag) {
  EXPECT_DOUBLE_EQ(contrast_ratio(Qt::black, Qt::white), 21.0);
  EXPECT_DOUBLE_EQ(contrast_ratio(Qt::white, Qt::black), 21.0);
  EXPECT_DOUBLE_EQ(contrast_ratio(QColor(66, 66, 69), QColor(66, 66, 69)), 1.0);
  // WCAG's own examples: #777 on white just fails level AA, #767676 just passes.
  EXPECT_LT(contrast_ratio(QColor(0x77, 0x77, 0x77), Qt::white), 4.5);
  EXPECT_GT(contrast_ratio(QColor(0x76, 0x76, 0x76), Qt::white), 4.5);
}

// The desktop palettes of the dark themes that users have: qt6ct's "darker" scheme and Adwaita
// dark through the GTK platform theme, by their face and window colours.
QPalette dark_palette(QColor face, QColor window) {
  QPalette palette(face, window);
  palette.setColor(QPalette::WindowText, QColor(230, 230, 230));
  palette.setColor(QPalette::ButtonText, QColor(230, 230, 230));
  palette.setColor(QPalette::Text, QColor(230, 230, 230));
  return palette;
}

// Sets the desktop's palette for the test's length, as a desktop change does: by an event.
class DesktopPalette {
 public:
  explicit DesktopPalette(const QPalette& palette) : before_(QApplication::palette()) {
    set(palette);
  }
  ~DesktopPalette() { set(before_); }
  static void set(const QPalette& palette) {
    QApplication::setPalette(palette);
    QCoreApplication::sendPostedEvents();
  }

 private:
  QPalette before_;
};

std::vector<Label*> labels_of(const LoadedWindow& window) {
  std::vector<Label*> labels;
  for (const Record& r : window.description().find(test_window_id)->records) {
    if (auto* label = dynamic_cast<Label*>(window.widget(r.id))) labels.push_back(label);
  }
  return labels;
}

// The contrast between each label's stored text colour and the background it paints.
void expect_readable_labels(const LoadedWindow& window) {
  const std::vector<Label*> labels = labels_of(window);
  ASSERT_EQ(labels.size(), 10u);
  for (Label* label : labels) {
    const QImage image = label->grab().toImage();
    const QColor background = image.pixelColor(image.width() - 1, image.height() - 1);
    const ColourValue stored = label->properties().text_colour;
    const QColor text(int(stored & 0xFF), int((stored >> 8) & 0xFF), int((stored >> 16) & 0xFF));
    EXPECT_GE(contrast_ratio(background, text), readable_contrast)
        << label->text().left(8).toStdString() << " on " << background.name().toStdString();
  }
}

TEST(ReadablePalette, ADarkDesktopGivesTheWholeWindowTheLightPalette) {
  for (const QPalette& dark : {dark_palette(QColor(66, 66, 69), QColor(50, 50, 50)),
                               dark_palette(QColor(50, 50, 50), QColor(36, 36, 36))}) {
    SCOPED_TRACE(dark.color(QPalette::Button).name().toStdString());
    const DesktopPalette desktop(dark);
    LoadedWindow window(stored_block());
    ASSERT_TRUE(window.ok()) << window.error();
    QWidget* w = window.window_widget();
    EXPECT_EQ(w->palette().color(QPalette::Button), light_palette().color(QPalette::Button));
    EXPECT_EQ(w->palette().color(QPalette::WindowText),
              light_palette().color(QPalette::WindowText));
    expect_readable_labels(window);
  }
}

TEST(ReadablePalette, TheWindowFollowsLaterChangesOfTheDesktopPalette) {
  const QPalette light = QApplication::palette();
  LoadedWindow window(stored_block());
  ASSERT_TRUE(window.ok()) << window.error();
  QWidget* w = window.window_widget();
  EXPECT_FALSE(w->testAttribute(Qt::WA_SetPalette));
  {
    const DesktopPalette desktop(dark_palette(QColor(66, 66, 69), QColor(50, 50, 50)));
    EXPECT_TRUE(w->testAttribute(Qt::WA_SetPalette));
    expect_readable_labels(window);
  }
  // Back on the light desktop, the window follows the desktop again.
  EXPECT_FALSE(w->testAttribute(Qt::WA_SetPalette));
  EXPECT_EQ(w->palette(), light);
  {
    // A light desktop of another face colour is followed as it is.
    QPalette tinted = light;
    tinted.setColor(QPalette::Button, QColor(220, 230, 250));
    const DesktopPalette desktop(tinted);
    EXPECT_FALSE(w->testAttribute(Qt::WA_SetPalette));
    EXPECT_EQ(labels_of(window).front()->grab().toImage().pixelColor(0, 0), QColor(220, 230, 250));
  }
}

TEST(ReadablePalette, TheLightPaletteIsTheOneOfADesktopWithoutTheme) {
  // The headless platform has no theme: its palette is the toolkit's own light one.
  const QPalette themeless = QApplication::palette();
  const QPalette light = light_palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    for (QPalette::ColorRole role :
         {QPalette::Window, QPalette::WindowText, QPalette::Button, QPalette::ButtonText,
          QPalette::Base, QPalette::Text, QPalette::Light, QPalette::Midlight, QPalette::Mid,
          QPalette::Dark, QPalette::Shadow, QPalette::Highlight, QPalette::HighlightedText}) {
      EXPECT_EQ(light.color(group, role), themeless.color(group, role))
          << "group " << group << " role " << role;
    }
  }
}

TEST(ReadablePalette, OnALightDesktopNothingDrawnChanges) {
  LoadedWindow window(stored_block());
  ASSERT_TRUE(window.ok()) << window.error();
  QWidget* w = window.window_widget();
  ASSERT_FALSE(w->testAttribute(Qt::WA_SetPalette));
  const QImage chosen = w->grab().toImage();
  // The same window made to take the desktop's palette outright draws the same pixels.
  w->setPalette(QApplication::palette());
  EXPECT_EQ(w->grab().toImage(), chosen);
  expect_readable_labels(window);
}

}  // namespace
}  // namespace wufu::testing
