// The pixel memory that the pictures of one window may take together, and the reservations that
// decoded pictures hold against it.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

namespace wufu::pictures {

class PictureBudget;

// Bytes taken from a budget, given back when the reservation ends. Move-only; an empty
// reservation holds nothing. It keeps its budget alive, so a picture may outlive the window
// whose budget it was decoded against.
class PictureReservation {
 public:
  PictureReservation() = default;
  PictureReservation(PictureReservation&& other) noexcept;
  PictureReservation& operator=(PictureReservation&& other) noexcept;
  PictureReservation(const PictureReservation&) = delete;
  PictureReservation& operator=(const PictureReservation&) = delete;
  ~PictureReservation();

  std::int64_t bytes() const { return bytes_; }
  // Gives the bytes back now; the reservation is empty afterwards.
  void release();

 private:
  friend class PictureBudget;
  PictureReservation(std::shared_ptr<PictureBudget> budget, std::int64_t bytes)
      : budget_(std::move(budget)), bytes_(bytes) {}

  std::shared_ptr<PictureBudget> budget_;
  std::int64_t bytes_ = 0;
};

// A limit on the pixel bytes of decoded pictures, taken before the pixels are allocated and given
// back when a picture is freed (or its decode fails). Safe to use from any thread.
class PictureBudget : public std::enable_shared_from_this<PictureBudget> {
 public:
  // What a window's pictures may take together: 256 MiB of pixel bytes, the largest single
  // picture that the pixel cap lets through.
  static constexpr std::int64_t window_default = std::int64_t{256} << 20;

  static std::shared_ptr<PictureBudget> make(std::int64_t limit_bytes);

  std::int64_t limit() const { return limit_; }
  std::int64_t used() const { return used_.load(std::memory_order_acquire); }

  // `bytes` taken from what is left; nothing when fewer are left (or `bytes` is negative).
  std::optional<PictureReservation> reserve(std::int64_t bytes);

  // The limit of the budgets that windows get from now on (window_default until changed). A fuzz
  // target or a test sets a small one so that hostile pictures cost little; a value below zero
  // counts as zero.
  static void set_window_limit(std::int64_t limit_bytes);
  static std::int64_t window_limit();

 private:
  // Made only through make(): a reservation shares the budget's ownership.
  struct Key {
    explicit Key() = default;
  };

 public:
  PictureBudget(Key, std::int64_t limit_bytes) : limit_(limit_bytes < 0 ? 0 : limit_bytes) {}

 private:
  friend class PictureReservation;
  void give_back(std::int64_t bytes) { used_.fetch_sub(bytes, std::memory_order_acq_rel); }

  const std::int64_t limit_;
  std::atomic<std::int64_t> used_{0};
};

}  // namespace wufu::pictures
