// The program's own icon at every size, and the window's icon made from the stored one.
#include <gtest/gtest.h>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "controls/window/program_icon.h"
#include "format/window_properties.h"
#include "platform/background_work.h"
#include "tests/support/window_fixture.h"

namespace wufu {
namespace {

QList<QSize> all_sizes() {
  QList<QSize> sizes;
  for (const int n : program_icon_sizes) sizes.append(QSize(n, n));
  return sizes;
}

Bytes own_icon_bytes() {
  QFile file(QStringLiteral(":/DEFAULT_ICON"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray data = file.readAll();
  return Bytes(data.begin(), data.end());
}

QImage argb(const QIcon& icon, int n) {
  return icon.pixmap(QSize(n, n)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Mean absolute difference per channel of two images of one size.
double mean_difference(const QImage& a, const QImage& b) {
  double sum = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
             std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
    }
  }
  return sum / (4.0 * a.width() * a.height());
}

TEST(ProgramIcon, OffersEverySizeAtItsOwnPixels) {
  const QIcon icon = program_icon();
  EXPECT_EQ(icon.availableSizes(), all_sizes());
  for (const int n : program_icon_sizes) {
    SCOPED_TRACE(n);
    const QImage image = argb(icon, n);
    EXPECT_EQ(image.size(), QSize(n, n));
    EXPECT_TRUE(image.hasAlphaChannel());
  }
}

TEST(ProgramIcon, The128PixelImageIsTheIconResourceItself) {
  QImage own;
  ASSERT_TRUE(own.load(QStringLiteral(":/DEFAULT_ICON"), "ICO"));
  EXPECT_EQ(argb(program_icon(), 128), own.convertToFormat(QImage::Format_ARGB32));
}

TEST(ProgramIcon, SmallSizesAreDrawnNotReducedFrom128Pixels) {
  const QIcon icon = program_icon();
  const QImage big = argb(icon, 128);
  for (const int n : {16, 24, 32}) {
    SCOPED_TRACE(n);
    const QImage reduced = big.scaled(n, n, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                               .convertToFormat(QImage::Format_ARGB32);
    EXPECT_GT(mean_difference(argb(icon, n), reduced), 10.0);
  }
}

// The icon whose images are decoded in the background gives, in every mode and state and at
// every size asked for (its own sizes, sizes between them, larger ones, high-density ones),
// exactly what an icon made from its image files on the spot gives.
TEST(ProgramIcon, DrawsExactlyAsTheIconOfItsImageFiles) {
  QIcon files;
  for (const int n : program_icon_sizes) {
    files.addFile(
        n == 128 ? QStringLiteral(":/DEFAULT_ICON") : QStringLiteral(":/icons/%1.png").arg(n),
        QSize(n, n));
  }
  const QIcon icon = program_icon();
  const QIcon copy = icon;  // copies share the images and what is made of them
  for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
    for (const QIcon::State state : {QIcon::Off, QIcon::On}) {
      EXPECT_EQ(icon.availableSizes(mode, state), files.availableSizes(mode, state));
      for (const int n : {8, 16, 20, 24, 32, 40, 48, 64, 100, 128, 200, 256, 300}) {
        SCOPED_TRACE(::testing::Message()
                     << "mode " << mode << " state " << state << " size " << n);
        const QSize size(n, n);
        EXPECT_EQ(icon.actualSize(size, mode, state), files.actualSize(size, mode, state));
        for (const qreal ratio : {1.0, 2.0}) {
          EXPECT_EQ(copy.pixmap(size, ratio, mode, state).toImage(),
                    files.pixmap(size, ratio, mode, state).toImage());
        }
        QImage drawn(size, QImage::Format_ARGB32_Premultiplied), expected = drawn;
        drawn.fill(Qt::transparent);
        expected.fill(Qt::transparent);
        QPainter on_drawn(&drawn), on_expected(&expected);
        icon.paint(&on_drawn, QRect(QPoint(), size), Qt::AlignCenter, mode, state);
        files.paint(&on_expected, QRect(QPoint(), size), Qt::AlignCenter, mode, state);
        on_drawn.end();
        on_expected.end();
        EXPECT_EQ(drawn, expected);
      }
    }
  }
  EXPECT_FALSE(icon.isNull());
}

// Each test runs in a process of its own, so this is the icon's first use there: with the
// background work held back (as while a window is being made), the icon is decoded where it is
// first needed instead of waiting for the background thread.
TEST(ProgramIcon, MadeAtItsFirstUseWhileBackgroundWorkIsHeldBack) {
  BackgroundHold hold = hold_background_work();
  std::promise<void> made;
  std::atomic<bool> released_by_watchdog = false;
  std::thread watchdog([&, done = made.get_future()] {
    if (done.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
      released_by_watchdog = true;
      hold.release();
    }
  });
  const QIcon icon = program_icon();
  EXPECT_FALSE(icon.isNull());
  const QImage image = argb(icon, 48);
  made.set_value();
  watchdog.join();
  EXPECT_FALSE(released_by_watchdog) << "the icon waited for the held-back background thread";
  EXPECT_EQ(image.size(), QSize(48, 48));
}

TEST(ProgramIcon, RecognisesOnlyItsOwnBytes) {
  const Bytes own = own_icon_bytes();
  ASSERT_FALSE(own.empty());
  EXPECT_TRUE(is_program_icon(own));
  Bytes changed = own;
  changed[changed.size() / 2] ^= 1;
  EXPECT_FALSE(is_program_icon(changed));
  EXPECT_FALSE(is_program_icon(ByteSpan(own).first(own.size() - 1)));
  Bytes longer = own;
  longer.push_back(0);
  EXPECT_FALSE(is_program_icon(longer));
  EXPECT_FALSE(is_program_icon({}));
}

QIcon window_icon_with(const Bytes& ico) {
  WindowProperties p;
  p.icon = ico;
  testing::LoadedWindow loaded(
      testing::one_window({testing::window_record(layout::write_block(window_layout(), p))}));
  EXPECT_TRUE(loaded.ok()) << loaded.error();
  return loaded.ok() ? loaded.window_widget()->windowIcon() : QIcon();
}

TEST(WindowIcon, TheStoredWindowOffersEverySizeOfTheProgramIcon) {
  testing::LoadedWindow loaded(testing::stored_block());
  ASSERT_TRUE(loaded.ok()) << loaded.error();
  EXPECT_EQ(loaded.window_widget()->windowIcon().availableSizes(), all_sizes());
}

TEST(WindowIcon, AnotherStoredIconIsShownAloneAndNoIconIsTheProgramIcon) {
  // One pixel changed: no longer the program's icon, so none of its other sizes join it.
  Bytes other = own_icon_bytes();
  ASSERT_FALSE(other.empty());
  other[other.size() / 2] ^= 0x10;
  EXPECT_EQ(window_icon_with(other).availableSizes(), QList<QSize>{QSize(128, 128)});
  EXPECT_EQ(window_icon_with({}).availableSizes(), all_sizes());
  // Icon bytes that decode to nothing fall back to the program's icon.
  EXPECT_EQ(window_icon_with(Bytes(64, 0x5A)).availableSizes(), all_sizes());
}

}  // namespace
}  // namespace wufu
