/*
 * Opens a description file for the tools. It decides whether the bytes are a stored block or a
 * source, builds a source into a block, and refuses a start window stored larger than
 * max_window_side before opening it. Only then does it bring up the start window. Every failure
 * comes back as a DescriptionWindow with no window and a one-line reason; usage and error printing
 * helpers are shared as well.
 */
#include "tools/preview/description_file.h"

#include <cstdio>
#include <utility>

#include "app/fatal_report.h"
#include "format/byte_cursor.h"
#include "format/source/source_files.h"
#include "format/source/source_form.h"
#include "platform/widget_geometry.h"

namespace wufu {

namespace {

// Uses description_unreadable_text as the fatal text, so error_line puts the reason in parentheses
// after it unless `source_fault` is set.
DescriptionWindow unreadable(DescriptionForm form, std::string reason, bool source_fault) {
  DescriptionWindow w;
  w.form = form;
  w.start.fatal_text = description_unreadable_text;
  w.reason = std::move(reason);
  w.source_fault = source_fault;
  return w;
}

}  // namespace

DescriptionForm description_form(ByteSpan bytes) {
  // Bytes that read fully as a block win. Otherwise only the leading length decides: 16 gives a
  // block, while 12 (not a multiple of 8) or 0 gives a source.
  if (read_description(bytes)) return DescriptionForm::block;
  ByteCursor cursor(bytes);
  const std::uint32_t table_length = cursor.u32("window table length");
  const bool begins_as_block = cursor.ok() && table_length != 0 && table_length % 8 == 0 &&
                               table_length <= source::max_file_bytes;
  return begins_as_block ? DescriptionForm::block : DescriptionForm::source;
}

bool stored_start_window_size(const WindowDescription& description, WindowSize& size) {
  const WindowEntry* entry = description.find(start_window_id);
  // Only the first record of the start window's entry gives the size; a missing entry or an entry
  // with no records gives false.
  if (entry == nullptr || entry->records.empty()) return false;
  size.width = widget_size(entry->records.front().common.width);
  size.height = widget_size(entry->records.front().common.height);
  return true;
}

std::string too_large_to_render(int width, int height) {
  const std::string most = std::to_string(max_window_side);
  return "the window of " + std::to_string(width) + " x " + std::to_string(height) +
         " pixels is too large to render (at most " + most + " x " + most + " pixels)";
}

std::string DescriptionWindow::error_line() const {
  if (loaded()) return {};
  // A source that does not build, or a window the tool refuses (no fatal text), gives the bare
  // reason.
  if (source_fault || start.fatal_text == nullptr) return reason;
  return std::string(start.fatal_text) + " (" + reason + ")";
}

DescriptionWindow open_description_bytes(const std::filesystem::path& file, ByteSpan bytes,
                                         KindRegistry kinds) {
  const DescriptionForm form = description_form(bytes);
  Bytes built;
  ByteSpan block = bytes;
  if (form == DescriptionForm::source) {
    auto from_source = source::build_block(file, as_string(bytes), format_kinds);
    if (!from_source) return unreadable(form, from_source.error().what, true);
    built = std::move(from_source).value();
    // `block` now points into `built`, which stays alive to the end of this function.
    block = built;
  }
  auto description = read_description(block);
  if (!description) {
    return unreadable(form, file.string() + ": " + located(description.error()), false);
  }
  WindowSize size;
  // Checked before open_start_window, so an oversized window is never made or shown.
  if (stored_start_window_size(*description, size) &&
      (size.width > max_window_side || size.height > max_window_side)) {
    DescriptionWindow w;
    w.form = form;
    w.reason = file.string() + ": " + too_large_to_render(size.width, size.height);
    return w;
  }

  DescriptionWindow w;
  w.form = form;
  w.start = open_start_window(block, kinds);
  if (!w.start.loaded()) {
    w.reason = file.string() + ": " + located(w.start.failure);
  }
  return w;
}

DescriptionWindow open_description_file(const std::filesystem::path& file, KindRegistry kinds) {
  auto bytes = source::read_regular_file(file);
  // An unreadable file is not a source fault, so its line carries the fatal text.
  if (!bytes) return unreadable(DescriptionForm::source, bytes.error().what, false);
  return open_description_bytes(file, *bytes, kinds);
}

int print_usage(const char* usage_text, int status) {
  std::fputs(usage_text, status == 0 ? stdout : stderr);
  return status;
}

void print_error_line(const char* tool, const std::string& line) {
  std::fprintf(stderr, "%s: %s\n", tool, line.c_str());
  std::fflush(stderr);
}

}  // namespace wufu
