// What a screen reader is offered on the stored window's pages: the tab list with its nine tabs,
// each page's controls in reading order, and the notice box labelled by its caption.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QTabBar>
#include <QToolButton>

#include <string>
#include <vector>

#include "controls/group_box/group_box.h"
#include "controls/tab_control/tab_control.h"
#include "tests/controls/tab_control/pages_fixture.h"
#include "tests/support/window_fixture.h"

namespace wufu::testing {
namespace {

constexpr ControlId tabs_id = 0x16010002;
constexpr ControlId box_id = 0x16010010;

// Each page's controls by name, in reading order: top to bottom, left to right within a row.
const std::vector<std::vector<std::string>> reading_order_of_pages{
    {"标签10"},
    {"标签1", "图片框1", "图片框2"},
    {"标签2", "图片框3"},
    {"标签3", "图片框4"},
    {"标签4", "图片框5"},
    {"标签5", "图片框6"},
    {"标签6"},
    {"标签7"},
    {"分组框1", "图片框7", "标签9", "图片框8"},
};

bool showing(QAccessibleInterface* node) {
  return !node->state().invisible && !node->state().offscreen;
}

// The tab control's children that a reader finds on the page, by the controls' names.
std::vector<std::string> read_page(QAccessibleInterface* tabs) {
  std::vector<std::string> names;
  for (int i = 1; i < tabs->childCount(); ++i) {
    QAccessibleInterface* child = tabs->child(i);
    if (child != nullptr && showing(child)) {
      names.push_back(child->object()->objectName().toStdString());
    }
  }
  return names;
}

// The stored window, loaded and shown, and its tab control.
class PageAccessibility : public ::testing::Test {
 protected:
  PageAccessibility() : w_(stored_block()) {}

  void SetUp() override {
    ASSERT_TRUE(w_.ok()) << w_.error();
    w_.window_widget()->show();
    tabs_ = dynamic_cast<TabControl*>(w_.widget(tabs_id));
    ASSERT_NE(tabs_, nullptr);
  }

  LoadedWindow w_;
  TabControl* tabs_ = nullptr;
};

TEST_F(PageAccessibility, TheStoredPagesInReadingOrder) {
  QAccessibleInterface* node = QAccessible::queryAccessibleInterface(tabs_);
  ASSERT_NE(node, nullptr);
  // The strip first, then the 18 page controls, each once.
  ASSERT_EQ(node->childCount(), 19);
  QAccessibleInterface* strip = node->child(0);
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->role(), QAccessible::PageTabList);
  for (int i = 0; i < node->childCount(); ++i) EXPECT_EQ(node->indexOfChild(node->child(i)), i);

  // Nine tabs and no more: the strip's scroll buttons are hidden, and not counted.
  auto* bar = qobject_cast<QTabBar*>(tabs_->strip());
  ASSERT_NE(bar, nullptr);
  for (QToolButton* b : bar->findChildren<QToolButton*>()) EXPECT_FALSE(b->isVisible());
  ASSERT_EQ(strip->childCount(), 9);
  for (int i = 0; i < 9; ++i) {
    QAccessibleInterface* tab = strip->child(i);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->role(), QAccessible::PageTab);
    EXPECT_EQ(tab->parent(), strip);
    EXPECT_EQ(strip->indexOfChild(tab), i);
  }

  for (int page = 0; page < 9; ++page) {
    if (page > 0) click_tab(*tabs_, page);
    const auto at = static_cast<std::size_t>(page);
    EXPECT_EQ(read_page(node), reading_order_of_pages[at]) << "page " << page;
    EXPECT_EQ(strip->text(QAccessible::Name), bar->tabText(page));
    for (int i = 0; i < 9; ++i) EXPECT_EQ(strip->child(i)->state().selected, i == page) << i;
  }
  w_.window_widget()->hide();
}

TEST_F(PageAccessibility, TheNoticeBoxIsLabelledByItsCaption) {
  click_tab(*tabs_, 8);
  auto* group = dynamic_cast<GroupBox*>(w_.widget(box_id));
  ASSERT_NE(group, nullptr);
  QAccessibleInterface* box = QAccessible::queryAccessibleInterface(group);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(QAccessible::Name), QStringLiteral("版权声明："));
  // The caption first, where it is drawn, then 标签8.
  ASSERT_EQ(box->childCount(), 2);
  QAccessibleInterface* caption = box->child(0);
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->role(), QAccessible::StaticText);
  EXPECT_EQ(caption->text(QAccessible::Name), QStringLiteral("版权声明："));
  EXPECT_EQ(caption->parent(), box);
  EXPECT_EQ(box->indexOfChild(caption), 0);
  EXPECT_EQ(box->child(1)->object()->objectName(), QStringLiteral("标签8"));
  EXPECT_EQ(box->indexOfChild(box->child(1)), 1);
  const QRect drawn(group->mapToGlobal(group->caption_rect().topLeft()),
                    group->caption_rect().size());
  EXPECT_FALSE(drawn.isEmpty());
  EXPECT_EQ(caption->rect(), drawn);
  EXPECT_TRUE(QRect(group->mapToGlobal(QPoint()), group->size()).contains(drawn));
  EXPECT_TRUE(showing(caption));

  const auto labels = box->relations(QAccessible::Label);
  ASSERT_EQ(labels.size(), 1);
  EXPECT_EQ(labels[0].first, caption);
  const auto labelled = caption->relations(QAccessible::Labelled);
  ASSERT_EQ(labelled.size(), 1);
  EXPECT_EQ(labelled[0].first, box);

  // The caption goes and comes with its box.
  click_tab(*tabs_, 0);
  EXPECT_FALSE(showing(caption));
  click_tab(*tabs_, 8);
  EXPECT_TRUE(showing(caption));
  w_.window_widget()->hide();
}

// A text or a picture that Tab reached for a screen reader shows the style's focus indicator
// while it has the focus, and looks as before once the focus has left.
TEST_F(PageAccessibility, AFocusedTextOrPictureShowsTheFocusIndicator) {
  QWidget* window = w_.window_widget();
  window->activateWindow();
  QApplication::setActiveWindow(window);
  click_tab(*tabs_, 1);  // AR福: 标签1 and the two pictures
  for (const char* name : {"标签1", "图片框1"}) {
    QWidget* control = tabs_->findChild<QWidget*>(QString::fromUtf8(name));
    ASSERT_NE(control, nullptr) << name;
    tabs_->strip()->setFocus(Qt::OtherFocusReason);
    const QImage before = control->grab().toImage();
    control->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(control->hasFocus()) << name;
    EXPECT_NE(control->grab().toImage(), before) << name;
    tabs_->strip()->setFocus(Qt::BacktabFocusReason);
    EXPECT_EQ(control->grab().toImage(), before) << name;
  }
  window->hide();
}

}  // namespace
}  // namespace wufu::testing
