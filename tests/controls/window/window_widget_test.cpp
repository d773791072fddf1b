// The window kind's live window over its whole life: its controls go before the control table
// they refer to, and a closed window is no longer open.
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

TEST(WindowWidgetLife, ItsControlsGoBeforeTheTableTheyReferTo) {
  const auto d = one_window(
      {window_record(), make_record(0x16010002, reader_kind_code, "r", 0, 0, 0, 10, 10)});
  WindowBuilder builder(d, kinds_with_reader());
  auto window = builder.load(test_window_id);
  ASSERT_TRUE(window) << window.error().what;
  table_size_at_deletion.reset();
  builder.window_destroyed(*window);
  delete dynamic_cast<QWidget*>(*window);
  EXPECT_EQ(table_size_at_deletion, 2u);
}

TEST(WindowWidgetLife, AClosedWindowIsNotOpenAndLoadsAnew) {
  const auto d = one_window({window_record()});
  WindowBuilder builder(d, program_kinds());
  auto first = builder.load(test_window_id);
  ASSERT_TRUE(first) << first.error().what;
  QPointer<QWidget> first_widget = dynamic_cast<QWidget*>(*first);
  EXPECT_TRUE((*first)->is_open());
  // Closing deletes the window later; until then it is closed, not open.
  ASSERT_TRUE(first_widget->close());
  EXPECT_FALSE((*first)->is_open());
  auto second = builder.load(test_window_id);
  ASSERT_TRUE(second) << second.error().what;
  EXPECT_NE(*second, *first);
  EXPECT_TRUE((*second)->is_open());
  builder.window_destroyed(*first);
  delete first_widget.data();
  builder.window_destroyed(*second);
  delete dynamic_cast<QWidget*>(*second);
  EXPECT_FALSE(builder.any_window_open());
}

}  // namespace
}  // namespace wufu
