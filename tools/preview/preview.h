// The live preview: the window of a description file, brought up as the program brings up its
// own, and built again whenever the file or a picture it names changes on disk. The new window
// replaces the old one on the same page and at the same place; a save that does not build is
// reported and the last window that did stays.
#pragma once

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tools/preview/description_file.h"

class QWidget;

namespace wufu {

class Preview : public QObject {
  Q_OBJECT

 public:
  // `report` receives each line the preview has to say (without a line end). `settle_ms` is how
  // long the files must stay unchanged before the window is built from them, so that a save in
  // several steps is built once, from its end.
  Preview(std::filesystem::path file, std::function<void(const std::string&)> report,
          int settle_ms = 200);
  ~Preview() override;

  // The first load, and the start of the watching. False when the file does not give a window
  // (said through `report`); the preview then waits for a save that does.
  bool start();

  // The window shown now, or nullptr.
  QWidget* window() const;
  // The files watched: the description file and the pictures it names.
  std::vector<std::filesystem::path> watched_files() const { return files_; }

 signals:
  // A change of the files has been looked at: `rebuilt` when a new window replaced the one before
  // (or came up where there was none), false when the files did not give one.
  void looked_at(bool rebuilt);
  // The user closed the window: the preview is over.
  void closed();

 private:
  struct Files {
    QByteArray fingerprint;
    Bytes description;
    bool readable = false;
    std::string error;  // why the description file cannot be read
    std::vector<std::filesystem::path> pictures;
  };

  // The description file's bytes, the pictures they name and a fingerprint of all of them.
  Files read_files() const;
  // Watches these files from now on, and remembers their fingerprint.
  void take_files(const Files& files);
  void changed();
  void look();
  // Builds the window from `files` and says what came of it; true when a new window is shown.
  bool build(const Files& files);
  // Puts the loaded window in place of the one before; gives the page of its first tab control
  // and the page count (-1 without one).
  std::pair<int, int> replace(DescriptionWindow next);
  void watch();

  std::filesystem::path file_;
  std::function<void(const std::string&)> report_;
  DescriptionWindow current_;
  QByteArray fingerprint_;
  std::vector<std::filesystem::path> files_;
  QFileSystemWatcher watcher_;
  QTimer settle_;
};

}  // namespace wufu
