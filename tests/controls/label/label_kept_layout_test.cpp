// A label keeps its font, its laid-out text and an image of its painting between paints, and
// makes them again when what they depend on changes: after any such change it draws, at every
// paint, exactly what a label made fresh in the same state draws.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QPalette>
#include <QPixmap>

#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/label/label.h"
#include "controls/label/label_font.h"
#include "format/gbk.h"
#include "tests/controls/label/label_fixture.h"
#include "tests/support/window_fixture.h"

namespace wufu::testing {
namespace {

constexpr ControlId label_id = 0x16010005;

// A word-wrapped, centred text with a mnemonic on the face colour: every part of the layout
// shows in the image.
LabelProperties wrapped_label() {
  LabelProperties p = plain_label("五福到，&福字多多。Collect the five blessings, 2020!");
  p.background = unset_colour;
  p.word_wrap = 1;
  p.horizontal_alignment = 1;
  p.effect = 1;
  return p;
}

// One window holding one label made from `properties`, 160 x 90 at (4, 4).
struct OneLabel {
  explicit OneLabel(const LabelProperties& properties)
      : window(one_window(
            {window_record(), make_record(label_id, label_kind_code, "标签1", 0, 4, 4, 160, 90, {},
                                          layout::write_block(label_layout(), properties))})) {}
  Label* label() const { return dynamic_cast<Label*>(window.widget(label_id)); }
  QImage image() const { return label()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

  LoadedWindow window;
};

// A change to the label itself, or to what all labels depend on (with its undoing).
struct Change {
  const char* name;
  std::function<LabelProperties()> properties;
  std::function<void(Label&)> to_label;
  std::function<void()> to_application;
  std::function<void()> undo_application;
};

void PrintTo(const Change& c, std::ostream* os) {
  *os << c.name;
}

QFont sized_font(const QFont& base, int pixels) {
  QFont font = base;
  font.setPixelSize(pixels);
  return font;
}

const std::vector<Change>& changes() {
  static const QFont application_font = QApplication::font();
  static const std::vector<Change> table = {
      {"resized", wrapped_label, [](Label& l) { l.resize(120, 70); }, {}, {}},
      {"grown past its text", wrapped_label, [](Label& l) { l.resize(400, 120); }, {}, {}},
      {"another text",
       wrapped_label,
       [](Label& l) { l.set_text(QStringLiteral("新的文字，&&换行\r\n第二行")); },
       {},
       {}},
      {"emptied", wrapped_label, [](Label& l) { l.set_text(QString()); }, {}, {}},
      {"another font description",
       wrapped_label,
       [](Label& l) { l.set_font_description(font_description(missing_face, -24)); },
       {},
       {}},
      {"no font description", wrapped_label, [](Label& l) { l.set_font_description({}); }, {}, {}},
      {"right to left",
       wrapped_label,
       [](Label& l) { l.setLayoutDirection(Qt::RightToLeft); },
       {},
       {}},
      {"another palette",
       wrapped_label,
       [](Label& l) {
         QPalette dark = l.palette();
         dark.setColor(QPalette::Button, QColor(40, 40, 48));
         l.setPalette(dark);
       },
       {},
       {}},
      {"application font, label without a font description",
       [] {
         LabelProperties p = wrapped_label();
         p.font.clear();
         return p;
       },
       {},
       [] { QApplication::setFont(sized_font(application_font, 21)); },
       [] { QApplication::setFont(application_font); }},
  };
  return table;
}

class LabelKeptLayout : public ::testing::TestWithParam<Change> {};

TEST_P(LabelKeptLayout, AfterTheChangeDrawsWhatAFreshLabelDraws) {
  const Change& change = GetParam();
  OneLabel kept(change.properties());
  ASSERT_TRUE(kept.window.ok()) << kept.window.error();
  const QImage before = kept.image();
  // Kept while it lives, so that a new layout cannot take its address.
  const std::shared_ptr<const QTextLayout> first = kept.label()->laid_out_text().layout;

  if (change.to_application) change.to_application();
  if (change.to_label) change.to_label(*kept.label());
  QApplication::sendPostedEvents();
  const QImage after = kept.image();

  OneLabel fresh(change.properties());
  ASSERT_TRUE(fresh.window.ok()) << fresh.window.error();
  if (change.to_label) change.to_label(*fresh.label());
  QApplication::sendPostedEvents();
  const QImage expected = fresh.image();
  if (change.undo_application) change.undo_application();

  EXPECT_EQ(after, expected);
  EXPECT_NE(after, before) << "the change shows nothing: the case proves nothing";
  // The paints after it: the second keeps an image, the third copies it.
  EXPECT_EQ(kept.image(), expected);
  EXPECT_EQ(kept.image(), expected);
  EXPECT_TRUE(kept.label()->paints_kept_image(1));
  EXPECT_FALSE(kept.label()->paints_kept_image(2));
  if (!kept.label()->text().isEmpty()) {
    EXPECT_NE(kept.label()->laid_out_text().layout, first);
  }
  EXPECT_EQ(kept.label()->made_font(), fresh.label()->made_font());
}

INSTANTIATE_TEST_SUITE_P(Changes, LabelKeptLayout, ::testing::ValuesIn(changes()),
                         [](const ::testing::TestParamInfo<Change>& info) {
                           std::string name;
                           for (const char c : std::string(info.param.name)) {
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           }
                           return name;
                         });

TEST(LabelKeptLayout, RepaintsDrawTheKeptLayoutUnchanged) {
  OneLabel kept(wrapped_label());
  ASSERT_TRUE(kept.window.ok()) << kept.window.error();
  const QImage first = kept.image();
  const std::shared_ptr<const QTextLayout> layout = kept.label()->laid_out_text().layout;
  ASSERT_NE(layout, nullptr);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(kept.image(), first);
    EXPECT_TRUE(kept.label()->paints_kept_image(1)) << "kept from the second paint on";
    // Showing, hiding and moving change nothing the layout is made from.
    kept.label()->move(10 + i, 8);
    kept.label()->setVisible(i % 2 == 0);
  }
  EXPECT_EQ(kept.label()->laid_out_text().layout, layout);
  EXPECT_EQ(kept.label()->made_font(), label_font(kept.label()->properties().font));
}

// The kept image is the label's own painting, every pixel of it, whatever its frame, effect or
// background: a label painted from it draws what a label painted afresh draws.
TEST(LabelKeptImage, IsWhatAPaintAfreshDrawsForEveryFrameAndEffect) {
  for (const std::int32_t border : {0, 1, 2, 3, 4, 5, 6}) {
    for (const std::int32_t effect : {0, 1, 2, 3}) {
      for (const ColourValue background : {unset_colour, ColourValue(0x00336699)}) {
        SCOPED_TRACE(::testing::Message() << "border " << border << " effect " << effect
                                          << " background " << background);
        LabelProperties p = wrapped_label();
        p.border_style = border;
        p.effect = effect;
        p.background = background;
        OneLabel fresh(p);
        ASSERT_TRUE(fresh.window.ok()) << fresh.window.error();
        const QImage expected = fresh.image();
        OneLabel kept(p);
        ASSERT_TRUE(kept.window.ok()) << kept.window.error();
        for (int paint = 1; paint <= 3; ++paint) EXPECT_EQ(kept.image(), expected) << paint;
        EXPECT_EQ(kept.label()->paints_kept_image(1), kept.label()->devicePixelRatio() == 1);
      }
    }
  }
}

// A label far larger than any screen, which a description may ask for, keeps no image of
// gigabytes: it is painted afresh, only where it is painted.
TEST(LabelKeptImage, NoneForALabelLargerThanItIsWorthKeeping) {
  OneLabel huge(wrapped_label());
  ASSERT_TRUE(huge.window.ok()) << huge.window.error();
  huge.label()->resize(30000, 30000);
  QImage corner(160, 90, QImage::Format_RGB32);
  for (int paint = 0; paint < 3; ++paint) {
    huge.label()->render(&corner, QPoint(), QRegion(0, 0, 160, 90));
  }
  EXPECT_FALSE(huge.label()->paints_kept_image(1));
}

}  // namespace
}  // namespace wufu::testing
