#include "platform/accessible_text.h"

#include <algorithm>

namespace wufu {

QString shown_text(const QString& stored) {
  QString shown;
  shown.reserve(stored.size());
  for (qsizetype i = 0; i < stored.size(); ++i) {
    const QChar c = stored.at(i);
    if (c == u'&') {
      // The marker itself is not shown; of two in a row the second is.
      if (i + 1 < stored.size() && stored.at(i + 1) == u'&') {
        shown += u'&';
        ++i;
      }
      continue;
    }
    if (c == u'\r' && i + 1 < stored.size() && stored.at(i + 1) == u'\n') {
      shown += u'\n';
      ++i;
      continue;
    }
    shown += c;
  }
  return shown;
}

QString StaticTextInterface::text(int start, int end) const {
  const QString all = whole_text();
  start = std::clamp(start, 0, static_cast<int>(all.size()));
  end = end < 0 ? static_cast<int>(all.size()) : std::clamp(end, start, int(all.size()));
  return all.mid(start, end - start);
}

int StaticTextInterface::characterCount() const {
  return static_cast<int>(whole_text().size());
}

QString StaticTextInterface::attributes(int offset, int* start, int* end) const {
  // One run over the whole text; an offset outside it is in no run.
  const int count = characterCount();
  if (offset < 0 || offset > count) {
    *start = *end = -1;
    return {};
  }
  *start = 0;
  *end = count;
  return {};
}

}  // namespace wufu
