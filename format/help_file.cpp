/*
 * Holds one process-wide folder for relative help files, guarded by a mutex so that any thread may
 * set or read it. It also builds the address that F1 opens from a stored help file name and a
 * topic.
 */
#include "format/help_file.h"

#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

namespace wufu {

namespace {

QMutex folder_mutex;
QString folder_set;  // empty: the current directory

bool carries_topic(const QString& path) {
  // The suffix is compared without regard to case, so "Guide.HTM" carries a topic.
  const QString suffix = QFileInfo(path).suffix().toLower();
  return suffix == QLatin1String("html") || suffix == QLatin1String("htm") ||
         suffix == QLatin1String("xhtml") || suffix == QLatin1String("shtml");
}

}  // namespace

void set_description_folder(const QString& folder) {
  const QMutexLocker lock(&folder_mutex);
  folder_set = folder;
}

QDir description_folder() {
  const QMutexLocker lock(&folder_mutex);
  return folder_set.isEmpty() ? QDir::current() : QDir(folder_set);
}

QUrl help_url(const QString& help_file, std::uint32_t topic, const QDir& folder) {
  const QString name = help_file.trimmed();
  // A name that is only whitespace means no help file.
  if (name.isEmpty()) return {};
  QUrl url;
  if (name.contains(QLatin1String("://"))) {
    url = QUrl(name, QUrl::StrictMode);
    if (!url.isValid()) return {};
  } else {
    // Descriptions made on the platform of backslashes name their folders so.
    QString path = name;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // An absolute path is kept as it is. A relative one joins the folder, and cleanPath removes
    // ".." parts: "help\a.htm" under /x becomes /x/help/a.htm.
    url = QUrl::fromLocalFile(QDir::cleanPath(folder.absoluteFilePath(path)));
  }
  // For example, topic 7 on page.htm gives page.htm#7.
  if (topic != 0 && carries_topic(url.path())) url.setFragment(QString::number(topic));
  return url;
}

}  // namespace wufu
