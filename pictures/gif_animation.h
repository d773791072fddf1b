// The frames of an animated GIF, read one at a time from its stored bytes as they are shown: never
// all of them at once, whatever their number.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "pictures/decoded_picture.h"

namespace wufu::pictures {

// How long a frame stays on screen. Many GIFs ask for 0 or 10 ms between frames, meant as "as fast
// as you can"; shown so, they would keep a processor busy. Browsers show such frames for 100 ms,
// and so does Qt's reader, which reports those delays as 100 ms; the same holds here for any
// reader. Besides, no frame stays less than 20 ms: at most 50 frames a second.
constexpr int quick_frame_delay_ms = 100;
constexpr int shortest_frame_delay_ms = 20;

// The delay a frame gets for the delay its file asks for, in milliseconds.
constexpr int frame_delay_ms(int asked_ms) {
  if (asked_ms <= 10) return quick_frame_delay_ms;
  return asked_ms < shortest_frame_delay_ms ? shortest_frame_delay_ms : asked_ms;
}

// The largest GIF that animates: 4 Mi pixels (2048 x 2048, 16 MiB a frame). Every frame is
// decoded whole on the user-interface thread as it comes due; a larger GIF shows its first frame
// only, as with play animation 0.
constexpr std::int64_t max_animated_pixels = std::int64_t{1} << 22;

class GifAnimation {
 public:
  // The animation of a GIF of at least two frames within max_animated_pixels, or nothing. The
  // first frame is read here, as decode_picture gives it, and is the frame shown: frame() is 0.
  // The gate is asked for the bytes of the frame that the decoder keeps to compose the next one
  // on, held while the animation can go on. `image` must outlive the animation.
  static std::unique_ptr<GifAnimation> open(std::span<const std::uint8_t> image,
                                            const PixelGate& gate = {});
  ~GifAnimation();
  GifAnimation(const GifAnimation&) = delete;
  GifAnimation& operator=(const GifAnimation&) = delete;

  int width() const;
  int height() const;
  int frame_count() const;
  // How many times the frames play after the first time, as the file's Netscape loop extension
  // says: a count of n plays them n more times, 0 for ever (given here as -1), and a file without
  // the extension plays them once (0 here).
  int repeats() const;
  // The frame last read, from 0, and the play it belongs to, from 0.
  int frame() const;
  int play() const;
  // How long the frame last read stays, in milliseconds: frame_delay_ms of what the file asks for.
  int delay_ms() const;
  // The last play has ended, or a frame did not decode: no frame follows, and the decoder's
  // state and its bytes are given back.
  bool ended() const;

  // Reads the next frame (after the last one, the first of the next play while plays are left)
  // into `picture`, which has the animation's size and straight BGRA layout. Each frame is
  // composed over what the ones before it left, as the file's disposal methods say. False, with
  // `picture` unchanged, once the animation has ended.
  bool advance(DecodedPicture& picture);

 private:
  struct State;
  explicit GifAnimation(std::unique_ptr<State> state);
  void end();

  std::unique_ptr<State> state_;
};

}  // namespace wufu::pictures
