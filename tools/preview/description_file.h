// The one path from a description file to its window, shared by the tools that show a description
// an author writes (the snapshot tool and the live preview): the file is read, taken for a stored
// block or a description source, a source is built to its block as `describe build` builds it
// (its `file:` pictures counting from the source's folder), and the start window is brought up
// from the block exactly as the program brings up its own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/start_window.h"
#include "format/byte_cursor.h"
#include "format/result.h"
#include "loading/kind.h"

namespace wufu {

enum class DescriptionForm { block, source };

// How the bytes of a description file are taken. A stored block is what reads as one, and what
// begins as one does: with the length of its window table, a multiple of 8 above 0 and no larger
// than a file the tools read. Anything else is a source, and its faults are told as the source's
// (a source is text, and four bytes of text read as such a length would be far larger). A raw NUL
// byte does not make a file a block.
DescriptionForm description_form(ByteSpan bytes);

// The largest window the tools bring up, in pixels each way: larger than any screen, small enough
// that its picture fits in memory (a 32-bit image of 256 MiB).
constexpr int max_window_side = 8192;

// The one line for a window of `width` x `height` pixels that is larger: its size and the limit.
std::string too_large_to_render(int width, int height);

// The start window's stored outer size (as the toolkit takes it), or nothing when the description
// has no start window.
struct WindowSize {
  int width = 0;
  int height = 0;
};
bool stored_start_window_size(const WindowDescription& description, WindowSize& size);

// What became of a description file.
struct DescriptionWindow {
  DescriptionForm form = DescriptionForm::source;
  // The loaded start window; without one, start.fatal_text is the program's fatal text where the
  // program would end with it (nullptr where only the tool refuses the window).
  StartWindow start;
  // Without a window: where and why, one line. For a source that does not build it is describe's
  // own error: the file, the line, the field and what is wrong.
  std::string reason;
  bool source_fault = false;  // the source does not build

  bool loaded() const { return start.loaded(); }
  // The one line that says why there is no window: describe's error for a source that does not
  // build, else the program's fatal text (where there is one) with the reason in parentheses.
  std::string error_line() const;
};

// Reads `file` and brings up its start window, shown, through `kinds`. A window whose stored size
// is above max_window_side either way is refused before anything is made or shown: the error
// names its size and the limit.
DescriptionWindow open_description_file(const std::filesystem::path& file, KindRegistry kinds);

// The same for the bytes already read from `file` (from whose folder a source's `file:` pictures
// count).
DescriptionWindow open_description_bytes(const std::filesystem::path& file, ByteSpan bytes,
                                         KindRegistry kinds);

// What both tools write on their command line's account: `usage_text` on the standard output
// where it was asked for (`status` 0), else on the error output; returns `status`.
int print_usage(const char* usage_text, int status);

// One line on the error output, named by the tool: "`tool`: `line`".
void print_error_line(const char* tool, const std::string& line);

}  // namespace wufu
