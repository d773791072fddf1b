// A stored text as assistive technology reads it: as the user sees it on the screen.
#pragma once

#include <QAccessible>
#include <QString>

namespace wufu {

// The text as shown: an ampersand that marks a mnemonic is not shown ("&&" shows one
// ampersand), and CR LF, which separates a stored text's lines, becomes one line break "\n".
QString shown_text(const QString& stored);

// The text interface of a static text that a reader reads but cannot edit: no selection and no
// caret, one run of one font and colour, and its pieces by offset taken from the whole text as
// shown. Each kind gives the whole text and where its characters stand.
class StaticTextInterface : public QAccessibleTextInterface {
 public:
  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  void scrollToSubstring(int, int) override {}

  // The characters from `start` up to `end` (to the end where `end` is negative), clamped to
  // the text.
  QString text(int start, int end) const override;
  int characterCount() const override;
  QString attributes(int offset, int* start, int* end) const override;

 protected:
  // The whole text as shown.
  virtual QString whole_text() const = 0;
};

}  // namespace wufu
