#include "window/accessible_text.h"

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

}  // namespace wufu
