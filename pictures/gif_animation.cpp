#include "pictures/gif_animation.h"

#include <QImage>
#include <QImageReader>

#include <climits>
#include <optional>

#include "pictures/qt_image_reader.h"

namespace wufu::pictures {

struct GifAnimation::State {
  std::span<const std::uint8_t> image;
  // The decoder, with the frame it composes the next one on; none once the animation has ended.
  std::unique_ptr<Reader> reader;
  std::optional<PictureReservation> reservation;
  QSize size;
  int frame_count = 0;
  int repeats = 0;
  int frame = 0;
  int play = 0;
  int delay_ms = shortest_frame_delay_ms;
  bool ended = false;

  // The next frame of the reader, or nothing when it does not decode to the picture's size. The
  // image shares its pixels with the decoder until the decoder composes the next frame.
  std::optional<QImage> read() {
    QImage next;
    if (!reader->reader.read(&next) || next.size() != size) return std::nullopt;
    delay_ms = frame_delay_ms(reader->reader.nextImageDelay());
    return next;
  }
};

GifAnimation::GifAnimation(std::unique_ptr<State> state) : state_(std::move(state)) {}
GifAnimation::~GifAnimation() = default;

std::unique_ptr<GifAnimation> GifAnimation::open(std::span<const std::uint8_t> image,
                                                 const PixelGate& gate) {
  if (recognise_picture(image) != PictureKind::gif || !readable(image, PictureKind::gif))
    return nullptr;
  auto s = std::make_unique<State>();
  s->image = image;
  s->reader = std::make_unique<Reader>(image, reader_format(PictureKind::gif));
  const auto size = announced_size(*s->reader);
  if (!size || std::int64_t(size->width()) * size->height() > max_animated_pixels) return nullptr;
  s->size = *size;
  // Qt's reader counts the frames and finds the loop extension in one pass over the bytes,
  // without decoding any frame.
  s->frame_count = s->reader->reader.imageCount();
  if (s->frame_count < 2) return nullptr;
  const int loops = s->reader->reader.loopCount();
  s->repeats = loops < 0 ? -1 : loops;
  s->reservation = pass_gate(gate, pixel_bytes(size->width(), size->height(), PixelLayout::bgra));
  if (!s->reservation) return nullptr;
  if (!s->read()) return nullptr;
  return std::unique_ptr<GifAnimation>(new GifAnimation(std::move(s)));
}

int GifAnimation::width() const {
  return state_->size.width();
}
int GifAnimation::height() const {
  return state_->size.height();
}
int GifAnimation::frame_count() const {
  return state_->frame_count;
}
int GifAnimation::repeats() const {
  return state_->repeats;
}
int GifAnimation::frame() const {
  return state_->frame;
}
int GifAnimation::play() const {
  return state_->play;
}
int GifAnimation::delay_ms() const {
  return state_->delay_ms;
}
bool GifAnimation::ended() const {
  return state_->ended;
}

void GifAnimation::end() {
  State& s = *state_;
  s.ended = true;
  s.reader.reset();
  s.reservation.reset();
}

bool GifAnimation::advance(DecodedPicture& picture) {
  State& s = *state_;
  if (s.ended) return false;
  std::optional<QImage> next;
  if (s.frame + 1 < s.frame_count) {
    next = s.read();
    if (!next) {
      end();
      return false;
    }
    ++s.frame;
  } else {
    if (s.repeats >= 0 && s.play >= s.repeats) {
      end();
      return false;
    }
    // The next play starts from the first frame with a decoder of its own.
    s.reader = std::make_unique<Reader>(s.image, reader_format(PictureKind::gif));
    next = s.read();
    if (!next) {
      end();
      return false;
    }
    s.frame = 0;
    if (s.play < INT_MAX) ++s.play;
  }
  // Copied, the frame is dropped at once, so that the decoder composes the next one in place.
  if (!copy_to_bgra(*next, picture)) {
    end();
    return false;
  }
  return true;
}

}  // namespace wufu::pictures
