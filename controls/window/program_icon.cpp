#include "controls/window/program_icon.h"

#include <QIconEngine>
#include <QImageReader>
#include <QPixmap>
#include <QResource>
#include <QSize>
#include <QString>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/background_work.h"

namespace wufu {

namespace {

const QString default_icon_path = QStringLiteral(":/DEFAULT_ICON");

using Images = std::vector<QImage>;

// The decoding of the process's icon images, done once: on the background thread, ahead of the
// first wait, or on the thread that first needs them when the background thread has not taken it
// up (background work may be held back, or busy). That thread is waited for when the application
// object goes, so the task never outlives the program.
struct IconDecode {
  std::atomic<bool> taken = false;
  std::promise<Images> promise;
  std::shared_future<Images> images = promise.get_future().share();

  // Decodes unless the other thread has taken it up; either thread may call it.
  void run() {
    if (!taken.exchange(true)) promise.set_value(decode_program_icon_images());
  }
};

std::shared_ptr<IconDecode> icon_decode() {
  static const std::shared_ptr<IconDecode> decode = [] {
    auto made = std::make_shared<IconDecode>();
    // Ahead of any other background work: a window that shows the icon needs it.
    run_in_background([made] { made->run(); }, 1);
    return made;
  }();
  return decode;
}

// The icon made from the decoded images, as adding its image files to an icon makes it; shared
// by every copy of the program's icon, and made on the first use of any of them.
class ProgramIconEngine : public QIconEngine {
 public:
  explicit ProgramIconEngine(std::shared_ptr<IconDecode> decode) : decode_(std::move(decode)) {}

  // Known without the pixels: the sizes of the images as they were added.
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    if (mode != QIcon::Normal || state != QIcon::Off) return made().availableSizes(mode, state);
    QList<QSize> sizes;
    for (const int n : program_icon_sizes) sizes.append(QSize(n, n));
    return sizes;
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return made().actualSize(size, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return made().pixmap(size, 1.0, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal) override {
    return pixmap(size, mode, state);
  }
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    made().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  // Known without the pixels too while they are being decoded: the images come from the
  // program's own resources, whose every size decodes. A window asks this as soon as it is given
  // the icon, long before it shows the icon.
  bool isNull() override {
    if (decode_->images.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      return false;
    }
    return made().isNull();
  }
  QString key() const override { return QStringLiteral("wufu.program_icon"); }
  QIconEngine* clone() const override { return new ProgramIconEngine(*this); }

 private:
  ProgramIconEngine(const ProgramIconEngine& other) : QIconEngine(other), decode_(other.decode_) {}

  const QIcon& made() {
    std::call_once(*made_once_, [this] {
      decode_->run();
      const Images& images = decode_->images.get();
      for (const QImage& image : images) {
        if (!image.isNull()) made_->addPixmap(QPixmap::fromImage(image), QIcon::Normal, QIcon::Off);
      }
    });
    return *made_;
  }

  std::shared_ptr<IconDecode> decode_;
  // Shared by the clones, which QIcon makes on every detach.
  std::shared_ptr<std::once_flag> made_once_ = std::make_shared<std::once_flag>();
  std::shared_ptr<QIcon> made_ = std::make_shared<QIcon>();
};

}  // namespace

std::vector<QImage> decode_program_icon_images() {
  Images images;
  for (const int size : program_icon_sizes) {
    // Each image is drawn at its own size by the asset generator; the 128 px one is the very
    // image of the icon resource.
    QImageReader reader(size == 128 ? default_icon_path
                                    : QStringLiteral(":/icons/%1.png").arg(size));
    images.push_back(reader.read());
  }
  return images;
}

QIcon program_icon() {
  return QIcon(new ProgramIconEngine(icon_decode()));
}

bool is_program_icon(ByteSpan ico) {
  // The resource is stored uncompressed (see window/CMakeLists.txt): its bytes are read in place.
  const QResource own(default_icon_path);
  if (!own.isValid() || own.compressionAlgorithm() != QResource::NoCompression ||
      own.size() != static_cast<qint64>(ico.size())) {
    return false;
  }
  return std::memcmp(own.data(), ico.data(), ico.size()) == 0;
}

}  // namespace wufu
