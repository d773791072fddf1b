// A picture decoded beside the user-interface thread: started when its control is made, waited
// for only when its pixels are first needed.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "pictures/decoded_picture.h"
#include "pictures/picture_budget.h"

namespace wufu::pictures {

class BackgroundDecode {
 public:
  // Reads the picture's header here, takes its pixel bytes from the budget, and hands a copy of
  // the image to the background thread to decode. Nothing is started for a picture whose header
  // does not decode or whose pixels are not left in the budget: that is no picture, known at once.
  BackgroundDecode(std::span<const std::uint8_t> image, PictureBudget& budget);
  // A decode that has not started never runs; one that is running finishes on its own thread
  // and frees what it made, giving its bytes back to the budget.
  ~BackgroundDecode();
  BackgroundDecode(const BackgroundDecode&) = delete;
  BackgroundDecode& operator=(const BackgroundDecode&) = delete;

  // Waits for the decode, running it on the calling thread when the background thread has not
  // taken it up yet, and hands over its result. Every later call gives nothing.
  std::optional<DecodedPicture> take();

  // Blocks until no decode started by any BackgroundDecode is still running in the background.
  // For tests and for shutting down.
  static void wait_for_all();

 private:
  struct Job {
    std::mutex mutex;
    std::condition_variable done;
    bool started = false;
    bool finished = false;
    bool abandoned = false;
    std::vector<std::uint8_t> image;
    std::optional<PictureReservation> reservation;  // the claimed pixel bytes, until decoding
    std::optional<DecodedPicture> result;

    // Decodes unless the job has started already or is abandoned; either thread may call it.
    void run();
  };

  struct Queue;

  // Shared with the background task; nothing once taken or when nothing was started.
  std::shared_ptr<Job> job_;
};

}  // namespace wufu::pictures
