/*
 * Decoded pictures reserve their pixel bytes against a shared budget. reserve raises an atomic
 * used count without ever passing the limit, and each reservation holds the budget and gives its
 * bytes back when released, moved over or destroyed. The limit that new window budgets get is one
 * process-wide value.
 */
#include "pictures/picture_budget.h"

#include <utility>

namespace wufu::pictures {

namespace {

// Read only when a budget is made, so a changed value leaves existing budgets with their own
// limit.
std::atomic<std::int64_t> next_window_limit{PictureBudget::window_default};

}  // namespace

PictureReservation::PictureReservation(PictureReservation&& other) noexcept
    : budget_(std::move(other.budget_)), bytes_(std::exchange(other.bytes_, 0)) {}

PictureReservation& PictureReservation::operator=(PictureReservation&& other) noexcept {
  if (this != &other) {
    // The bytes held so far go back to their own budget before this takes over the other's.
    release();
    budget_ = std::move(other.budget_);
    // Zeroing the source's bytes makes its later release give back nothing.
    bytes_ = std::exchange(other.bytes_, 0);
  }
  return *this;
}

PictureReservation::~PictureReservation() {
  release();
}

void PictureReservation::release() {
  if (budget_) budget_->give_back(bytes_);
  budget_.reset();
  bytes_ = 0;
}

std::shared_ptr<PictureBudget> PictureBudget::make(std::int64_t limit_bytes) {
  return std::make_shared<PictureBudget>(Key(), limit_bytes);
}

std::optional<PictureReservation> PictureBudget::reserve(std::int64_t bytes) {
  if (bytes < 0) return std::nullopt;
  std::int64_t used = used_.load(std::memory_order_acquire);
  do {
    // Compared as limit minus used, which cannot overflow: with limit 100 and used 60, a request
    // for 50 fails. A failed exchange reloads `used`, so the test is repeated against the newer
    // count.
    if (bytes > limit_ - used) return std::nullopt;
  } while (!used_.compare_exchange_weak(used, used + bytes, std::memory_order_acq_rel));
  return PictureReservation(shared_from_this(), bytes);
}

void PictureBudget::set_window_limit(std::int64_t limit_bytes) {
  next_window_limit.store(limit_bytes < 0 ? 0 : limit_bytes, std::memory_order_release);
}

std::int64_t PictureBudget::window_limit() {
  return next_window_limit.load(std::memory_order_acquire);
}

}  // namespace wufu::pictures
