// The labels of the stored window's first page, for the bare window that shows the same texts.
#pragma once

#include <string>

namespace wufu::bench {

// Reads the stored block at `block_path` and writes, to `out_path`, each label of the first page
// of the start window's tab control as the bare window reads it: a line "LEFT TOP WIDTH HEIGHT
// PIXELS WEIGHT WRAP HALIGN VALIGN" (place in the window, the font's pixel height and weight, the
// label's word wrap and alignments), a line with the face name (tab-separated from the face that
// the program substitutes for it, if any) and a line with the text, whose backslashes and line
// breaks are escaped as \\, \n and \r. Returns how many labels it wrote, or -1 when the block
// cannot be read.
int write_first_page_texts(const std::string& block_path, const std::string& out_path);

}  // namespace wufu::bench
