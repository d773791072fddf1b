/*
 * Makes the inputs that window tests load: the stored block read from a path set by the build,
 * records built in memory, and single-window descriptions. LoadedWindow runs a description through
 * WindowBuilder and keeps either the loaded result or the error text. Both constructors end in
 * load(), which needs description_ set first; a block that fails to read leaves only error_ set.
 * ok() is true only after a successful load, and every accessor in this file returns nullptr
 * otherwise.
 */
#include "tests/support/window_fixture.h"

#include <fstream>
#include <iterator>

#include "controls/window/window_widget.h"
#include "format/gbk.h"

namespace wufu::testing {

// A missing or unreadable file gives an empty Bytes rather than an error; callers check for
// emptiness.
Bytes stored_block() {
  std::ifstream f(WUFU_STORED_BLOCK, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

Record make_record(ControlId id, std::uint16_t kind_code, const std::string& name_utf8,
                   ControlId parent, int left, int top, int width, int height,
                   std::vector<ControlId> children, Bytes property_block, std::uint32_t state) {
  Record r;
  r.id = id;
  // The high half is fixed and the kind code fills the low 16 bits: kind code 1 gives 0x00010001.
  r.common.kind = 0x00010000u | kind_code;
  // A name GBK cannot hold is stored as empty rather than failing the record.
  r.common.name = to_gbk(QString::fromStdString(name_utf8)).value_or(std::string());
  r.common.parent = parent;
  r.common.left = left;
  r.common.top = top;
  r.common.width = width;
  r.common.height = height;
  r.common.children = std::move(children);
  r.common.pointer_data = Bytes(4, 0);
  r.common.state = state;
  r.property_block = std::move(property_block);
  return r;
}

Record window_record(Bytes property_block, int width, int height) {
  return make_record(window_record_id, 1, "", 0, 50, 50, width, height, {},
                     std::move(property_block));
}

WindowDescription one_window(std::vector<Record> records) {
  WindowDescription d;
  WindowEntry w;
  w.id = test_window_id;
  w.records = std::move(records);
  d.windows.push_back(std::move(w));
  return d;
}

LoadedWindow::LoadedWindow(WindowDescription description, KindRegistry kinds)
    : description_(std::make_shared<const WindowDescription>(std::move(description))) {
  load(kinds);
}

LoadedWindow::LoadedWindow(const Bytes& block, KindRegistry kinds) {
  auto d = read_description(block);
  if (!d) {
    error_ = d.error().what;
    return;
  }
  description_ = std::make_shared<const WindowDescription>(std::move(d).value());
  load(kinds);
}

void LoadedWindow::load(KindRegistry kinds) {
  auto r = WindowBuilder(description_, kinds).load(test_window_id);
  if (!r) {
    error_ = r.error().what;
    return;
  }
  loaded_ = std::move(r).value();
}

QWidget* LoadedWindow::window_widget() const {
  return ok() ? &wufu::window_widget(*loaded_) : nullptr;
}

Control* LoadedWindow::control(ControlId id) const {
  return ok() ? loaded_->controls().control(id) : nullptr;
}

QWidget* LoadedWindow::widget(ControlId id) const {
  // nullptr both for an unknown id and for a control that is not a QWidget.
  return dynamic_cast<QWidget*>(control(id));
}

}  // namespace wufu::testing
