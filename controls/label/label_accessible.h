// What a label offers assistive technology: static text whose name is its text as shown, and
// the text interface, so that a screen reader can go through it character by character, word by
// word and line by line, the lines being those the label lays out on the screen.
#pragma once

#include <QRect>
#include <QString>

#include <vector>

namespace wufu {

class Label;

// Has the toolkit ask the label kind for its labels' accessible interfaces; once per process.
void offer_label_accessibility();

// One line of a label as laid out: its first offset and the offset after it in the shown text,
// and its rectangle in the label's own pixels.
struct LabelLine {
  int start = 0;
  int end = 0;
  QRect rect;
};

// The lines in which `label` shows its text (the text of shown_text()): word-wrapped in its text
// box, or one line; each line's rectangle is in the label's pixels, the bounds of the turned line
// where the font's escapement turns the text.
std::vector<LabelLine> label_lines(const Label& label);

}  // namespace wufu
