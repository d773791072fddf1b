#include "pictures/background_decode.h"

#include <deque>
#include <utility>

#include "platform/background_work.h"

namespace wufu::pictures {

// The jobs handed to the background thread, in the order they were started. A job reaches it
// through this queue and its lock rather than inside the pool's task: the hand-over is then one
// that every tool that checks threads can follow (Qt's own locks are invisible to them).
struct BackgroundDecode::Queue {
  std::mutex mutex;
  std::deque<std::shared_ptr<Job>> jobs;

  // Made once and never destroyed: the background thread may still be taking a job while the
  // process runs its exit handlers.
  static Queue& instance() {
    static Queue* const queue = new Queue;
    return *queue;
  }

  void hand_over(std::shared_ptr<Job> job) {
    {
      const std::lock_guard lock(mutex);
      jobs.push_back(std::move(job));
    }
    run_in_background([] { instance().run_next(); });
  }

  // One background task for each job handed over: each takes the oldest job left.
  void run_next() {
    std::shared_ptr<Job> job;
    {
      const std::lock_guard lock(mutex);
      if (jobs.empty()) return;
      job = std::move(jobs.front());
      jobs.pop_front();
    }
    job->run();
  }
};

void BackgroundDecode::Job::run() {
  std::optional<PictureReservation> claimed;
  {
    const std::lock_guard lock(mutex);
    if (started || abandoned) return;
    started = true;
    claimed = std::move(reservation);
    reservation.reset();
  }
  // The header read at the start said how many bytes the pixels take; the decoder reads the same
  // header again and gets exactly those bytes, already taken from the budget.
  const std::int64_t claimed_bytes = claimed ? claimed->bytes() : -1;
  auto decoded =
      decode_picture(image, [&](std::int64_t bytes) -> std::optional<PictureReservation> {
        if (!claimed || bytes != claimed_bytes) return std::nullopt;
        auto given = std::move(claimed);
        claimed.reset();
        return given;
      });
  {
    const std::lock_guard lock(mutex);
    result = std::move(decoded);
    finished = true;
    image = {};
  }
  done.notify_all();
}

BackgroundDecode::BackgroundDecode(std::span<const std::uint8_t> image, PictureBudget& budget) {
  const auto claim = claim_picture(image);
  if (!claim) return;
  auto reservation = budget.reserve(claim->bytes());
  if (!reservation) return;
  job_ = std::make_shared<Job>();
  job_->image.assign(image.begin(), image.end());
  job_->reservation = std::move(reservation);
  Queue::instance().hand_over(job_);
}

BackgroundDecode::~BackgroundDecode() {
  if (!job_) return;
  const std::lock_guard lock(job_->mutex);
  job_->abandoned = true;
  // A job that never starts gives its claimed bytes back now.
  job_->reservation.reset();
}

std::optional<DecodedPicture> BackgroundDecode::take() {
  if (!job_) return std::nullopt;
  const std::shared_ptr<Job> job = std::move(job_);
  job->run();
  std::unique_lock lock(job->mutex);
  job->done.wait(lock, [&job] { return job->finished; });
  return std::exchange(job->result, std::nullopt);
}

void BackgroundDecode::wait_for_all() {
  wait_for_background_work();
}

}  // namespace wufu::pictures
