// The tab control for keyboard and screen-reader users: the page keys wherever the focus is, the
// focus indicator of the strip, the strip's scroll buttons, and the group box as a named group.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTabBar>
#include <QToolButton>

#include <utility>
#include <vector>

#include "controls/tab_control/multi_row_tab_bar.h"
#include "tests/controls/tab_control/pages_fixture.h"
#include "tests/support/window_fixture.h"

namespace wufu::testing {
namespace {

// The ids tie the records together: each plain record names tabs_id as its parent, and the tab
// control's record lists its children by these ids.
constexpr ControlId tabs_id = 0x16010002;
// Each of the three pages holds one of these, so whichever of a, b and c is shown tells the
// current page.
constexpr ControlId a = 0x16010003, b = 0x16010004, c = 0x16010005;
constexpr ControlId outside = 0x16010006;  // a focusable control on the window, beside the tabs
constexpr ControlId box_id = 0x16010010;

// Three pages holding a, b and c, and a focusable control outside the tab control.
WindowDescription three_pages(TabControlProperties properties, std::uint32_t tabs_state = 1) {
  // The tab control's child list {a, 0, b, 0, c} uses zeros as page separators, so a is on page 0,
  // b on page 1 and c on page 2. The outside control has parent 0 and is built focusable, so the
  // focus can rest off the strip. tabs_state goes into the tab control's record as its state,
  // which lets a case make it hidden or disabled.
  return one_window({
      window_record(),
      plain_record(a, tabs_id, 16, 40),
      plain_record(b, tabs_id, 16, 64),
      plain_record(c, tabs_id, 16, 88),
      plain_record(outside, 0, 700, 400, 40, 20, state_visible, true),
      make_record(tabs_id, tab_control_kind_code, "选择夹1", 0, 0, 0, 600, 432, {a, 0, b, 0, c},
                  tab_block(properties), tabs_state),
  });
}

// The window's key handling sees the key as it goes to the focused widget.
void press(QWidget* window, int key, Qt::KeyboardModifiers modifiers) {
  // Without a focused widget, the window itself gets the key. ShortcutOverride goes first, as Qt
  // sends it before a key press, so a receiver that accepts it claims the key ahead of any
  // shortcut; only then is the key press sent.
  QWidget* to = window->focusWidget() != nullptr ? window->focusWidget() : window;
  QKeyEvent override_event(QEvent::ShortcutOverride, key, modifiers);
  QApplication::sendEvent(to, &override_event);
  QKeyEvent event(QEvent::KeyPress, key, modifiers);
  QApplication::sendEvent(to, &event);
}

// One press of the table: keys labels a failure, and page_after is the page expected once this
// press is applied on top of every earlier step, since the steps run in sequence on one window.
struct KeyStep {
  const char* keys;
  int key;
  Qt::KeyboardModifiers modifiers;
  int page_after;
};

const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
// Qt reports Shift+Tab as Key_Backtab, but the table also sends Key_Tab with Shift, so both forms
// are covered.
const Qt::KeyboardModifiers ctrl_shift = Qt::ControlModifier | Qt::ShiftModifier;

// From page 0, each key where it must move; the ends wrap.
const KeyStep key_steps[] = {
    {"Ctrl+Tab", Qt::Key_Tab, ctrl, 1},
    {"Ctrl+PageDown", Qt::Key_PageDown, ctrl, 2},
    {"Ctrl+PageDown at the end", Qt::Key_PageDown, ctrl, 0},
    {"Ctrl+PageUp at the start", Qt::Key_PageUp, ctrl, 2},
    {"Ctrl+Shift+Tab", Qt::Key_Backtab, ctrl_shift, 1},
    {"Ctrl+Shift+Tab as Tab with Shift", Qt::Key_Tab, ctrl_shift, 0},
    {"Ctrl+Shift+Tab at the start", Qt::Key_Backtab, ctrl_shift, 2},
    {"Ctrl+Tab at the end", Qt::Key_Tab, ctrl, 0},
    {"Ctrl+PageDown on the keypad", Qt::Key_PageDown, ctrl | Qt::KeypadModifier, 1},
    {"Tab keeps the page", Qt::Key_Tab, Qt::NoModifier, 1},
    {"Shift+Tab keeps the page", Qt::Key_Backtab, Qt::ShiftModifier, 1},
    {"PageDown keeps the page", Qt::Key_PageDown, Qt::NoModifier, 1},
    {"Alt+PageDown keeps the page", Qt::Key_PageDown, Qt::AltModifier, 1},
    {"Ctrl+Alt+Tab keeps the page", Qt::Key_Tab, ctrl | Qt::AltModifier, 1},
};

// The parameter is true when the focus starts on the control outside the tab control and false
// when it starts on the strip.
class PageKeys : public ::testing::TestWithParam<bool> {};

TEST_P(PageKeys, SwitchPagesWhereverTheFocusIs) {
  const bool focus_outside = GetParam();
  PagesWindow w(three_pages(tab_properties({"一", "二", "三"})));
  ASSERT_TRUE(w.ok()) << w.error();
  QWidget* window = w.window_widget();
  TabControl* tabs = w.tab_control(tabs_id);
  if (focus_outside) {
    w.widget(outside)->setFocus(Qt::OtherFocusReason);
  } else {
    tabs->strip()->setFocus(Qt::OtherFocusReason);
  }
  // Trace of the table from page 0: Ctrl+Tab 1, Ctrl+PageDown 2, again 0 by wrapping, Ctrl+PageUp
  // 2, Backtab 1, Tab with Shift 0, Backtab 2, Ctrl+Tab 0, keypad PageDown 1, and every later key
  // leaves it at 1.
  const ControlId page_control[] = {a, b, c};
  for (const KeyStep& step : key_steps) {
    press(window, step.key, step.modifiers);
    EXPECT_EQ(tabs->current_page(), step.page_after) << step.keys;
    // Exactly one of a, b and c may be shown: the control of the expected page, which page_control
    // maps from the page index.
    EXPECT_EQ(w.shown({a, b, c}), (std::set<ControlId>{page_control[step.page_after]}))
        << step.keys;
  }
}

INSTANTIATE_TEST_SUITE_P(FocusOnStripOrOutside, PageKeys, ::testing::Bool());

// Each key's ShortcutOverride is sent straight to the strip, with no key press after it, and the
// acceptance it leaves is compared with the expected claim.
TEST(PageKeys, ClaimTheirKeysBeforeAnyShortcut) {
  PagesWindow w(three_pages(tab_properties({"一", "二"})));
  ASSERT_TRUE(w.ok()) << w.error();
  QWidget* strip = w.tab_control(tabs_id)->strip();
  for (const KeyStep& step : key_steps) {
    QKeyEvent event(QEvent::ShortcutOverride, step.key, step.modifiers);
    // A QKeyEvent starts out accepted; ignoring it first makes isAccepted report only what the
    // strip decided.
    event.ignore();
    QApplication::sendEvent(strip, &event);
    // The strip claims Ctrl without Alt, and Tab or Backtab under any modifiers. So Tab alone and
    // Ctrl+Alt+Tab are accepted, while PageDown alone and Alt+PageDown are not.
    const bool page_key =
        (step.modifiers & Qt::ControlModifier) != 0 && (step.modifiers & Qt::AltModifier) == 0;
    const bool tab_key = step.key == Qt::Key_Tab || step.key == Qt::Key_Backtab;
    EXPECT_EQ(event.isAccepted(), page_key || tab_key) << step.keys;
  }
}

// Ctrl+PageUp from page 0 wraps to page 2. strip_clicked must stay silent, while page_switching
// and page_switched report as they would for a click.
TEST(PageKeys, AKeyboardSwitchReportsAsAClickDoesWithoutTheClick) {
  PagesWindow w(three_pages(tab_properties({"一", "二", "三"})));
  ASSERT_TRUE(w.ok()) << w.error();
  TabControl* tabs = w.tab_control(tabs_id);
  std::vector<std::string> events;
  QObject::connect(tabs, &TabControl::strip_clicked,
                   [&](int i) { events.push_back("clicked " + std::to_string(i)); });
  QObject::connect(tabs, &TabControl::page_switching, [&](int from, int to) {
    events.push_back("switching " + std::to_string(from) + ">" + std::to_string(to));
  });
  QObject::connect(tabs, &TabControl::page_switched, [&](int page) {
    // Records whether a, on the page being left, is still shown when page_switched fires. The
    // expected "a shown" means the handler runs before a is hidden, and the later check sees only
    // c shown.
    events.push_back("switched " + std::to_string(page) +
                     (w.control(a)->is_shown() ? " a shown" : " a hidden"));
  });
  press(w.window_widget(), Qt::Key_PageUp, ctrl);
  EXPECT_EQ(events, (std::vector<std::string>{"switching 0>2", "switched 2 a shown"}));
  EXPECT_EQ(w.shown({a, b, c}), (std::set<ControlId>{c}));
}

TEST(PageKeys, OnlyATabControlThatCanSwitchMoves) {
  struct Case {
    const char* what;
    TabControlProperties properties;
    std::uint32_t state;
  };
  TabControlProperties hidden_header = tab_properties({"一", "二", "三"});
  hidden_header.header_hidden = 1;
  // One caption leaves no other page to switch to, and header_hidden removes the strip. The last
  // two cases change the tab control's state flags: disabled, and 0 for not visible.
  const Case cases[] = {
      {"one page", tab_properties({"一"}), state_visible},
      {"no tab strip", hidden_header, state_visible},
      {"disabled", tab_properties({"一", "二", "三"}), state_visible | state_disabled},
      {"hidden", tab_properties({"一", "二", "三"}), 0},
  };
  for (const Case& t : cases) {
    PagesWindow w(three_pages(t.properties, t.state));
    ASSERT_TRUE(w.ok()) << w.error();
    // The focus sits outside the tab control, so only the handling of a key that reaches the
    // window could move the page.
    w.widget(outside)->setFocus(Qt::OtherFocusReason);
    const int before = w.tab_control(tabs_id)->current_page();
    press(w.window_widget(), Qt::Key_Tab, ctrl);
    EXPECT_EQ(w.tab_control(tabs_id)->current_page(), before) << t.what;
  }
}

TEST(PageKeys, MoveAMultiLineStripToo) {
  TabControlProperties p = tab_properties({"一", "二", "三"});
  p.multi_line = 1;
  PagesWindow w(three_pages(p));
  ASSERT_TRUE(w.ok()) << w.error();
  press(w.window_widget(), Qt::Key_PageUp, ctrl);
  EXPECT_EQ(w.tab_control(tabs_id)->current_page(), 2);
  // With multi_line set, the strip is a MultiRowTabBar, which the static_cast relies on; the
  // strip's own current index must follow the page.
  EXPECT_EQ(static_cast<MultiRowTabBar*>(w.tab_control(tabs_id)->strip())->currentIndex(), 2);
}

// --- The focus indicator ---

class FocusIndicator : public ::testing::TestWithParam<bool> {};

TEST_P(FocusIndicator, ShowsOnTheSelectedTabWhileTheStripHasTheFocus) {
  TabControlProperties p = tab_properties({"五福简介", "AR福", "说明"});
  // The parameter picks the one-row strip or the multi-line strip.
  p.multi_line = GetParam() ? 1 : 0;
  PagesWindow w(three_pages(p));
  ASSERT_TRUE(w.ok()) << w.error();
  QWidget* window = w.window_widget();
  TabControl* tabs = w.tab_control(tabs_id);
  QWidget* strip = tabs->strip();
  // The window is shown and made active so that the strip can hold the focus that hasFocus checks.
  window->show();
  window->activateWindow();
  QApplication::setActiveWindow(window);
  // The focus arrives as it does in the program: with the window, not by the Tab key.
  strip->setFocus(Qt::ActiveWindowFocusReason);
  ASSERT_TRUE(strip->hasFocus());
  // The same strip is grabbed with and without the focus, so any pixel that differs comes from the
  // focus indicator.
  const QImage focused = strip->grab().toImage();
  w.widget(outside)->setFocus(Qt::OtherFocusReason);
  ASSERT_FALSE(strip->hasFocus());
  const QImage unfocused = strip->grab().toImage();
  ASSERT_EQ(focused.size(), unfocused.size());

  // Every pixel that differs lies on the selected tab.
  const QRect selected = tabs->tab_rect(0).translated(-strip->pos());
  int differing = 0;
  for (int y = 0; y < focused.height(); ++y) {
    for (int x = 0; x < focused.width(); ++x) {
      if (focused.pixel(x, y) == unfocused.pixel(x, y)) continue;
      ++differing;
      EXPECT_TRUE(selected.contains(x, y)) << x << "," << y;
    }
  }
  // At least one pixel must differ, or a strip that draws no indicator at all would pass.
  EXPECT_GT(differing, 0);
  window->hide();
}

INSTANTIATE_TEST_SUITE_P(OneRowAndMultiLine, FocusIndicator, ::testing::Bool());

// --- What screen readers are offered ---

TEST(StripAccessibility, ScrollButtonsAreNeverFocusable) {
  // Four captions in a tab control only 160 wide; the test requires the strip to carry exactly two
  // tool buttons, its scroll buttons.
  PagesWindow w(one_window({
      window_record(),
      plain_record(a, tabs_id, 16, 40),
      make_record(tabs_id, tab_control_kind_code, "选择夹1", 0, 0, 0, 160, 432, {a},
                  tab_block(tab_properties({"第一页面", "第二页面", "第三页面", "第四页面"}))),
  }));
  ASSERT_TRUE(w.ok()) << w.error();
  w.window_widget()->show();
  const auto buttons = w.tab_control(tabs_id)->strip()->findChildren<QToolButton*>();
  ASSERT_EQ(buttons.size(), 2);
  for (QToolButton* button : buttons) {
    // Both the widget's focus policy and what its accessibility interface reports are checked,
    // since a screen reader goes by the interface.
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(accessible, nullptr);
    EXPECT_FALSE(accessible->state().focusable);
  }
  w.window_widget()->hide();
}

TEST(StripAccessibility, AMultiLineStripListsItsTabsAndAPressSelectsOne) {
  TabControlProperties p = tab_properties({"五福简介", "AR&福", "说明"});
  p.multi_line = 1;
  PagesWindow w(three_pages(p));
  ASSERT_TRUE(w.ok()) << w.error();
  w.window_widget()->show();
  QAccessibleInterface* strip =
      QAccessible::queryAccessibleInterface(w.tab_control(tabs_id)->strip());
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->role(), QAccessible::PageTabList);
  // The strip's name is the selected tab's caption, and it follows the selection, as the check
  // after the press shows.
  EXPECT_EQ(strip->text(QAccessible::Name), QStringLiteral("五福简介"));
  ASSERT_EQ(strip->childCount(), 3);
  QAccessibleInterface* tab = strip->child(1);
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->role(), QAccessible::PageTab);
  // The & in the caption is left out of the name.
  EXPECT_EQ(tab->text(QAccessible::Name), QStringLiteral("AR福"));
  EXPECT_EQ(tab->parent(), strip);
  EXPECT_EQ(strip->indexOfChild(tab), 1);
  EXPECT_TRUE(strip->child(0)->state().selected);
  EXPECT_FALSE(tab->state().selected);
  const QRect r = tab->rect();
  // rect and childAt use the same coordinates, so the centre of the tab's own rectangle must hit
  // that tab.
  EXPECT_EQ(strip->childAt(r.center().x(), r.center().y()), tab);

  // Pressed by a screen reader, the tab selects its page as a click would.
  ASSERT_NE(tab->actionInterface(), nullptr);
  // The press action selects page 1: b alone is shown, and the strip's name becomes the new tab's
  // caption.
  tab->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(w.tab_control(tabs_id)->current_page(), 1);
  EXPECT_EQ(w.shown({a, b, c}), (std::set<ControlId>{b}));
  EXPECT_TRUE(tab->state().selected);
  EXPECT_EQ(strip->text(QAccessible::Name), QStringLiteral("AR福"));
  w.window_widget()->hide();
}

TEST(GroupBoxAccessibility, AGroupingNamedByItsCaptionAsShownHoldingItsChildren) {
  const ControlId inside = 0x16010011;
  PagesWindow w(one_window({
      window_record(),
      make_record(box_id, group_box_kind_code, "分组框1", tabs_id, 16, 29, 712, 163, {inside},
                  group_block(group_properties("版权&声明：&&"))),
      plain_record(inside, box_id, 32, 19, 520, 136),
      make_record(tabs_id, tab_control_kind_code, "选择夹1", 0, 0, 0, 744, 432, {box_id},
                  tab_block(tab_properties({"说明"}))),
  }));
  ASSERT_TRUE(w.ok()) << w.error();
  QAccessibleInterface* box = QAccessible::queryAccessibleInterface(w.widget(box_id));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->role(), QAccessible::Grouping);
  // A single & is dropped and && stands for one &, so "版权&声明：&&" reads "版权声明：&".
  EXPECT_EQ(box->text(QAccessible::Name), QStringLiteral("版权声明：&"));
  // Its caption, a label of its own that labels the box, then the controls it frames.
  ASSERT_EQ(box->childCount(), 2);
  EXPECT_EQ(box->child(0)->role(), QAccessible::StaticText);
  EXPECT_EQ(box->child(0)->text(QAccessible::Name), QStringLiteral("版权声明：&"));
  // child(1) is the inside control, whose record names box_id as its parent.
  EXPECT_EQ(box->child(1)->object(), w.widget(inside));
  // Under the tab control, with the page's other controls.
  QAccessibleInterface* tabs = QAccessible::queryAccessibleInterface(w.widget(tabs_id));
  // The box's record names tabs_id as its parent and the tab control lists it among its children,
  // so the tab control's interface must find it among its own children.
  EXPECT_GE(tabs->indexOfChild(box), 0);
}

// The caption is drawn by its box: a reader finds it in the box's window, under the box, without
// children, and reads it as a static text by offsets over the caption as shown.
TEST(GroupBoxAccessibility, TheCaptionIsAStaticTextPartOfItsBox) {
  PagesWindow w(one_window({
      window_record(),
      make_record(box_id, group_box_kind_code, "分组框1", tabs_id, 16, 29, 712, 163, {},
                  group_block(group_properties("版权&声明：&&"))),
      make_record(tabs_id, tab_control_kind_code, "选择夹1", 0, 0, 0, 744, 432, {box_id},
                  tab_block(tab_properties({"说明"}))),
  }));
  ASSERT_TRUE(w.ok()) << w.error();
  w.window_widget()->show();
  QAccessibleInterface* box = QAccessible::queryAccessibleInterface(w.widget(box_id));
  ASSERT_NE(box, nullptr);
  // The box frames no controls, so child(0) can only be the caption.
  QAccessibleInterface* caption = box->child(0);
  ASSERT_NE(caption, nullptr);
  EXPECT_TRUE(caption->isValid());
  // The caption has no object of its own: it is an interface over text that the box draws.
  EXPECT_EQ(caption->object(), nullptr);
  EXPECT_EQ(caption->parent(), box);
  EXPECT_EQ(caption->window(), w.window_widget()->windowHandle());
  EXPECT_EQ(caption->childCount(), 0);
  EXPECT_EQ(caption->child(0), nullptr);
  const QRect place = caption->rect();
  EXPECT_FALSE(place.isEmpty());
  // The caption lies inside the box's rectangle, and childAt on it finds nothing, since it has no
  // children.
  EXPECT_TRUE(box->rect().contains(place));
  EXPECT_EQ(caption->childAt(place.center().x(), place.center().y()), nullptr);
  EXPECT_TRUE(caption->state().readOnly);
  EXPECT_FALSE(caption->state().focusable);

  QAccessibleTextInterface* text = caption->textInterface();
  ASSERT_NE(text, nullptr);
  // Six characters: the caption as shown, with its & markers resolved.
  const QString shown = QStringLiteral("版权声明：&");
  ASSERT_EQ(text->characterCount(), shown.size());
  struct Piece {
    int start, end;
    QString expected;
  };
  // Offsets are clamped. (0, -1) gives the whole text, a start of -3 counts as 0, an end of 100
  // stops at 6, and a start after the end or past the text gives an empty string.
  for (const Piece& p : std::vector<Piece>{{0, -1, shown},
                                           {2, 4, QStringLiteral("声明")},
                                           {-3, 2, QStringLiteral("版权")},
                                           {4, 100, QStringLiteral("：&")},
                                           {4, 2, QString()},
                                           {9, -1, QString()}}) {
    EXPECT_EQ(text->text(p.start, p.end), p.expected) << p.start << ".." << p.end;
  }
  // One run over the whole text; none outside it.
  int start = 7, end = 7;
  text->attributes(3, &start, &end);
  EXPECT_EQ(std::pair(start, end), std::pair(0, 6));
  text->attributes(7, &start, &end);
  EXPECT_EQ(std::pair(start, end), std::pair(-1, -1));
  // No selection and no caret.
  EXPECT_EQ(text->selectionCount(), 0);
  // The caret sits at 0, and selection 0 reports an empty range at 0.
  EXPECT_EQ(text->cursorPosition(), 0);
  text->selection(0, &start, &end);
  EXPECT_EQ(std::pair(start, end), std::pair(0, 0));
  // Each character stands within the caption, and is found there again.
  for (int i = 0; i < text->characterCount(); ++i) {
    const QRect r = text->characterRect(i);
    EXPECT_TRUE(place.contains(r)) << i;
    // offsetAtPoint at a character's centre must give back that character's offset.
    EXPECT_EQ(text->offsetAtPoint(r.center()), i);
  }
  // The offset one past the last character has no rectangle.
  EXPECT_EQ(text->characterRect(shown.size()), QRect());
  w.window_widget()->hide();
}

}  // namespace
}  // namespace wufu::testing
