/*
 * Reads the stored description block, finds the start window's tab control, and writes each label
 * on the first page of that control as three lines for the bare window to read back. Records are
 * looked up by id with a linear scan, and a control that is missing, not a label, or whose
 * properties do not read is skipped. Returns the count written, or -1.
 */
#include "bench/startup/first_page_texts.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "app/start_window.h"
#include "controls/tab_control/page_runs.h"
#include "format/description.h"
#include "format/font_description.h"
#include "format/gbk.h"
#include "format/label_properties.h"
#include "format/tab_control_properties.h"
#include "platform/chinese_face.h"

namespace wufu::bench {

namespace {

// Each backslash and line break becomes a two-character escape, so a text always stays on one line
// and the three-line records stay aligned; for example a text with one line break comes out as a
// backslash followed by n.
std::string escaped(const std::string& utf8) {
  std::string out;
  for (const char c : utf8) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      out += c;
    }
  }
  return out;
}

// The face the label asks for, and after it, tab-separated, the face the program draws its text
// in where that one is not installed: the same glyphs, whatever the toolkit's own fallback would
// have chosen.
std::string faces(const QString& face) {
  const QString substitute = simplified_chinese_face(face);
  // With no substitute only the asked-for face is written, so the reader's tab split gives one
  // family.
  return (substitute.isEmpty() ? face : face + u'\t' + substitute).toStdString();
}

// The first record with the id wins; nullptr lets the caller skip it.
const Record* find_record(const WindowEntry& window, ControlId id) {
  for (const Record& r : window.records) {
    if (r.id == id) return &r;
  }
  return nullptr;
}

}  // namespace

int write_first_page_texts(const std::string& block_path, const std::string& out_path) {
  std::ifstream in(block_path, std::ios::binary);
  const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto read = read_description(bytes);
  if (!read) return -1;
  const WindowDescription description = std::move(read).value();
  const WindowEntry* window = description.find(start_window_id);
  if (window == nullptr) return -1;
  const Record* tabs = nullptr;
  for (const Record& r : window->records) {
    if (r.common.kind_code() == tab_control_kind_code) {
      tabs = &r;
      break;
    }
  }
  if (tabs == nullptr) return -1;
  const std::vector<PageRun> runs = page_runs(tabs->common.children);
  std::ofstream out(out_path, std::ios::binary | std::ios::trunc);
  int written = 0;
  for (const ControlId id : runs.front()) {
    const Record* r = find_record(*window, id);
    if (r == nullptr || r->common.kind_code() != label_kind_code) continue;
    auto properties = layout::read_block(label_layout(), r->property_block);
    if (!properties) continue;
    const LabelProperties& p = properties.value();
    const auto font = parse_font_description(p.font);
    // Only a negative height counts, as its magnitude: -16 gives 16 pixels; otherwise 12.
    const int pixels = font && font->height < 0 ? -font->height : 12;
    // Adding the tab control's left and top puts each label in window coordinates: a tab control
    // at 2,0 and a label at 10,30 give 12 30.
    out << tabs->common.left + r->common.left << ' ' << tabs->common.top + r->common.top << ' '
        << r->common.width << ' ' << r->common.height << ' ' << pixels << ' '
        << (font ? font->weight : 400) << ' ' << p.word_wrap << ' ' << p.horizontal_alignment << ' '
        << p.vertical_alignment << '\n'
        << faces(font ? from_gbk(font->face()) : QString()) << '\n'
        << escaped(from_gbk(label_text_bytes(p)).toStdString()) << '\n';
    ++written;
  }
  // A failed open or write gives -1 even after labels were counted.
  return out ? written : -1;
}

}  // namespace wufu::bench
