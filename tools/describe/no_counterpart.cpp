/*
 * Lists, one line each, the window properties that read correctly but have no effect on this
 * platform: keep-title-active, background music, and an F1 help topic that the help file's viewer
 * cannot take. Windows that have no records, whose first record is not of the window kind, or
 * whose property block fails to read produce no lines.
 */
#include "tools/describe/no_counterpart.h"

#include <cstdio>

#include "format/gbk.h"
#include "format/help_file.h"
#include "format/window_properties.h"

namespace wufu::source {

namespace {

// Formats the id as 0x followed by eight uppercase hex digits, such as 0x16000001; that is ten
// characters, which fit the buffer with its terminator.
std::string hex_id(ControlId id) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", id);
  return text;
}

}  // namespace

std::vector<std::string> fields_without_counterpart(const WindowDescription& description) {
  std::vector<std::string> lines;
  for (const WindowEntry& window : description.windows) {
    if (window.records.empty()) continue;
    const Record& own = window.records[0];
    if (own.common.kind_code() != window_kind_code) continue;
    const auto p = layout::read_block(window_layout(), own.property_block);
    if (!p) continue;
    const std::string where = "window " + hex_id(window.id) + ": ";
    // Each line starts with the window's id so that a warning points to its window.
    if (p->keep_title_active != 0) {
      lines.push_back(where +
                      "keep title active: no counterpart on Linux, where the window manager "
                      "draws the title bar as active or not; kept, it changes nothing");
    }
    if (!p->background_music.empty()) {
      lines.push_back(where + "background music: no counterpart here, the music is not played (" +
                      std::to_string(p->background_music.size()) + " bytes, play mode " +
                      std::to_string(p->play_mode) + "); kept, it changes nothing");
    }
    // Only a help file with a topic, set to open on F1, is checked.
    if (p->f1_opens_help == 1 && p->help_topic != 0 && !p->help_file.empty()) {
      const QUrl url = help_url(from_gbk(p->help_file), p->help_topic, QDir("/"));
      // A help URL without a fragment means the topic is not carried, so F1 opens the file at its
      // start.
      if (!url.hasFragment()) {
        lines.push_back(where + "help topic: " + std::to_string(p->help_topic) +
                        " cannot be passed to the viewer of this help file (only an HTML page "
                        "takes a topic); F1 opens the file at its start");
      }
    }
  }
  return lines;
}

}  // namespace wufu::source
