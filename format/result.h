// Result of a read that can fail: the value, or where and why it failed.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <variant>

namespace wufu {

// A place in the bytes being read, counted from their start (the whole description, or the
// property block).
struct ByteOffset {
  std::size_t offset = 0;
};

// A place in a source text: its line and the column of its first byte, both counted from 1.
struct SourcePosition {
  int line = 0;
  int column = 0;
};

// A record of a window, by its index in the window's record table.
struct RecordIndex {
  std::size_t index = 0;
};

// Where a read failed, in the terms of what was read; nowhere in particular when the failure is
// about the whole (a file that cannot be opened, a folder that does not fit).
using Position = std::variant<std::monostate, ByteOffset, SourcePosition, RecordIndex>;

// Where a read stopped and what it could not read.
struct ReadError {
  Position at;
  std::string what;
};

// An error as a one-line message: a place in bytes goes before the text as "offset N: "; a source
// line or a record is named by the text itself.
inline std::string located(const ReadError& e) {
  if (const auto* b = std::get_if<ByteOffset>(&e.at)) {
    return "offset " + std::to_string(b->offset) + ": " + e.what;
  }
  return e.what;
}

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::move(value)) {}          // NOLINT(google-explicit-constructor)
  Result(ReadError error) : state_(std::move(error)) {}  // NOLINT(google-explicit-constructor)

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  const ReadError& error() const { return std::get<1>(state_); }

 private:
  std::variant<T, ReadError> state_;
};

}  // namespace wufu
