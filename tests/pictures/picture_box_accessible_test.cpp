// What a picture box offers screen readers: an image named by the program's own description of
// its picture, with the place and size the picture is drawn at.
#include <gtest/gtest.h>

#include <QAccessible>

#include <set>

#include "controls/picture_box/picture_descriptions.h"
#include "format/gbk.h"
#include "tests/pictures/picture_box_fixture.h"

// Failures show texts as text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace wufu::testing {
namespace {

// One parse case: `what` labels a failure, `text` is the UTF-8 input, and `expected` maps each box
// name to its description.
struct ParseCase {
  const char* what;
  const char* text;
  std::map<QString, QString> expected;
};

class ReadPictureDescriptions : public ::testing::TestWithParam<ParseCase> {};

// The whole map is compared, so a line the reader should skip fails the test just as a missing
// entry does.
TEST_P(ReadPictureDescriptions, TakesNameEqualsDescriptionLines) {
  EXPECT_EQ(read_picture_descriptions(QString::fromUtf8(GetParam().text)), GetParam().expected)
      << GetParam().what;
}

// Names and descriptions lose surrounding spaces, lines starting with '#' are skipped, and only
// the first " = " splits a line. A bare '=' between name and description, a repeated name after
// its first line, and an empty description all add no entry.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadPictureDescriptions,
    ::testing::Values(
        ParseCase{"one line", "图片框1 = 红底金福", {{"图片框1", "红底金福"}}},
        ParseCase{"comments, empty lines and CR LF",
                  "# 说明 = 不是图片\r\n\r\n  图片框2 = 毛笔福字  \r\n",
                  {{"图片框2", "毛笔福字"}}},
        ParseCase{
            "an equals sign inside the description", "图片框3 = 1 = 1", {{"图片框3", "1 = 1"}}},
        ParseCase{"lines without a name or a separator", " = 无名\n图片框4\n图片框5=紧挨", {}},
        ParseCase{"the first of two lines for one name",
                  "图片框6 = 甲\n图片框6 = 乙",
                  {{"图片框6", "甲"}}},
        ParseCase{"an empty description", "图片框7 = ", {}}));

TEST(PictureBoxAccessible, AnImageNamedByItsDescriptionAndPlacedAsDrawn) {
  PictureBoxProperties p;
  p.display_mode = 2;  // fitted: a 40 x 20 picture in the middle of a 100 x 100 box
  p.picture = opaque_png(40, 20);
  ShownBox shown(box_record(p, 100, 100));
  ASSERT_TRUE(shown.ok()) << shown.error();
  PictureBox* box = shown.box();
  // The window is shown so that mapToGlobal gives the screen position a screen reader is told.
  box->window()->show();
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
  ASSERT_NE(accessible, nullptr);
  EXPECT_EQ(accessible->role(), QAccessible::Graphic);
  // The box is named 图片框1, whose description the program's resources hold.
  const QString description = picture_description(QStringLiteral("图片框1"));
  ASSERT_FALSE(description.isEmpty());
  EXPECT_EQ(accessible->text(QAccessible::Name), description);
  QAccessibleImageInterface* image = accessible->imageInterface();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->imageDescription(), description);
  EXPECT_EQ(image->imageSize(), QSize(40, 20));
  EXPECT_EQ(image->imagePosition(), box->mapToGlobal(QPoint(30, 40)));
  // The box is only an image to screen readers, so keyboard focus never lands on it.
  EXPECT_FALSE(accessible->state().focusable);
  box->window()->hide();
}

TEST(PictureBoxAccessible, ABoxWithoutPictureOrDescriptionOffersNeither) {
  Record record = box_record(PictureBoxProperties{}, 100, 100);
  // Record names are stored as GBK bytes, and this name has no description in the program's
  // resources.
  record.common.name = to_gbk(QStringLiteral("图片框99")).value();
  ShownBox shown(record);
  ASSERT_TRUE(shown.ok()) << shown.error();
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(shown.box());
  ASSERT_NE(accessible, nullptr);
  EXPECT_TRUE(accessible->text(QAccessible::Name).isEmpty());
  // With no picture, the image size is an invalid QSize rather than 0 x 0.
  EXPECT_FALSE(accessible->imageInterface()->imageSize().isValid());
}

// The stored window holds eight boxes; the set of names must also have eight entries, so no two
// boxes share a description.
TEST(PictureBoxAccessible, EveryStoredBoxHasADescriptionOfItsOwn) {
  LoadedWindow window(stored_block());
  ASSERT_TRUE(window.ok()) << window.error();
  std::set<QString> names;
  int boxes = 0;
  for (QWidget* widget : window.window_widget()->findChildren<QWidget*>()) {
    auto* box = dynamic_cast<PictureBox*>(widget);
    if (box == nullptr) continue;
    ++boxes;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
    ASSERT_NE(accessible, nullptr);
    const QString name = accessible->text(QAccessible::Name);
    EXPECT_FALSE(name.isEmpty()) << box->objectName().toStdString();
    EXPECT_EQ(name, picture_description(box->objectName()));
    names.insert(name);
  }
  EXPECT_EQ(boxes, 8);
  EXPECT_EQ(names.size(), 8u);
}

}  // namespace
}  // namespace wufu::testing
