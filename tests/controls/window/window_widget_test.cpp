// The window kind's live window over its whole life: its controls go before the control table
// they refer to, a closed window is no longer open, and the window goes with its loading result
// only, whoever else held on to what it was loaded from.
#include <gtest/gtest.h>
#include <QApplication>
#include <QPointer>

#include <memory>
#include <optional>

#include "app/kinds.h"
#include "controls/window/window_widget.h"
#include "loading/builder.h"
#include "platform/control_widget.h"
#include "tests/support/window_fixture.h"

namespace wufu {
namespace {

using testing::make_record;
using testing::one_window;
using testing::test_window_id;
using testing::window_record;

// What a control saw of the window's control table as it went.
std::optional<std::size_t> table_size_at_deletion;

// A control that, like the tab control, looks at the table while it exists.
class TableReader : public ControlWidget {
 public:
  explicit TableReader(const CreateContext& context)
      : ControlWidget(context), controls_(context.controls) {}
  ~TableReader() override { table_size_at_deletion = controls_.size(); }

 private:
  const ControlLookup& controls_;
};

Control* create_table_reader(const PictureBoxProperties&, const CreateContext& context) {
  return new TableReader(context);
}

// The program's kinds with the reader in place of the picture box.
constexpr std::uint16_t reader_kind_code = picture_box_kind_code;

KindRegistry kinds_with_reader() {
  KindRegistry kinds = program_kinds();
  std::get<KindCreate<PictureBoxProperties>>(kinds).create = &create_table_reader;
  return kinds;
}

std::shared_ptr<const WindowDescription> shared(WindowDescription description) {
  return std::make_shared<const WindowDescription>(std::move(description));
}

// The window with one control that reads the table as it goes.
std::shared_ptr<const WindowDescription> window_with_reader() {
  return shared(one_window(
      {window_record(), make_record(0x16010002, reader_kind_code, "r", 0, 0, 0, 10, 10)}));
}

TEST(WindowWidgetLife, ItsControlsGoBeforeTheTableTheyReferTo) {
  WindowBuilder builder(window_with_reader(), kinds_with_reader());
  auto window = builder.load(test_window_id);
  ASSERT_TRUE(window) << window.error().what;
  table_size_at_deletion.reset();
  window->reset();
  EXPECT_EQ(table_size_at_deletion, 2u);
}

TEST(WindowWidgetLife, AClosedWindowIsNotOpenAndLoadsAnew) {
  WindowBuilder builder(shared(one_window({window_record()})), program_kinds());
  auto first = builder.load(test_window_id);
  ASSERT_TRUE(first) << first.error().what;
  QPointer<QWidget> first_widget = &window_widget(**first);
  EXPECT_TRUE((*first)->window_control().is_open());
  // Closing hides the window; it stays, closed and not open, until its loaded window goes.
  ASSERT_TRUE(first_widget->close());
  EXPECT_FALSE((*first)->window_control().is_open());
  auto second = builder.load(test_window_id);
  ASSERT_TRUE(second) << second.error().what;
  EXPECT_NE(*second, *first);
  EXPECT_TRUE((*second)->window_control().is_open());
  first->reset();
  EXPECT_TRUE(first_widget.isNull());
  second->reset();
  EXPECT_FALSE(builder.any_window_open());
}

// The user closes the window while the loading result is held; the message loop runs on, the
// builder and every other handle on the description go, and only then the result: the window,
// its controls, the table and the records they read all stay until that moment, and go with it.
TEST(WindowWidgetLife, AWindowClosedWhileItsResultIsHeldGoesWithTheResult) {
  auto description = window_with_reader();
  auto builder = std::make_unique<WindowBuilder>(description, kinds_with_reader());
  auto loaded = builder->load(test_window_id);
  ASSERT_TRUE(loaded) << loaded.error().what;
  std::shared_ptr<LoadedWindow> held = std::move(loaded).value();
  WindowWidget& widget = window_widget(*held);
  QPointer<QWidget> alive = &widget;
  const QRect frame = widget.requested_frame();
  int closings = 0;
  QObject::connect(&widget, &WindowWidget::closed, [&] { ++closings; });

  ASSERT_TRUE(widget.close());
  EXPECT_EQ(closings, 1);
  EXPECT_FALSE(builder->any_window_open());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  ASSERT_FALSE(alive.isNull()) << "a closed window goes with its holder, not by itself";
  EXPECT_FALSE(widget.isVisible());

  builder.reset();
  description.reset();
  // The window's record is still there to read.
  EXPECT_EQ(widget.requested_frame(), frame);
  EXPECT_EQ(held->controls().size(), 2u);
  table_size_at_deletion.reset();
  held.reset();
  EXPECT_TRUE(alive.isNull());
  EXPECT_EQ(table_size_at_deletion, 2u);
}

// The loading result goes while the builder stays: the builder's table of open windows does not
// name the window any more, and a second load builds it anew.
TEST(WindowWidgetLife, AResultDestroyedBeforeTheBuilderLeavesNothingOpen) {
  WindowBuilder builder(window_with_reader(), kinds_with_reader());
  auto first = builder.load(test_window_id);
  ASSERT_TRUE(first) << first.error().what;
  EXPECT_TRUE(builder.any_window_open());
  first->reset();
  EXPECT_FALSE(builder.any_window_open());
  auto second = builder.load(test_window_id);
  ASSERT_TRUE(second) << second.error().what;
  EXPECT_TRUE(builder.any_window_open());
  EXPECT_TRUE(window_widget(**second).isVisible());
}

}  // namespace
}  // namespace wufu
