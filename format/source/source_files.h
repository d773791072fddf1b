// The files the describe tool reads and writes: the source, the block, and the files a source's
// `file:` values name. Reads refuse what is not a regular file; writes are all or nothing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "format/byte_cursor.h"
#include "format/result.h"

namespace wufu::source {

// No file the tool reads may be larger: a source, a block or a picture is far smaller.
constexpr std::uintmax_t max_file_bytes = std::uintmax_t{64} << 20;

// The whole of a regular file of at most max_file_bytes. A folder, a device, a FIFO or a socket
// is refused without being read; the error gives the system's reason.
Result<Bytes> read_regular_file(const std::filesystem::path& path);

// The file a `file:` value names: a relative path that stays inside the folder tree of `root`
// (no absolute path, no way out through `..` or a symbolic link).
Result<Bytes> read_referenced_file(const std::filesystem::path& root, std::string_view reference);

// Files written all together or not at all: each goes to a temporary file beside its place,
// and only when every one is complete are they renamed into place. A path that names a device
// (/dev/stdout) is written directly, after the temporary files are complete.
class OutputFiles {
 public:
  void add(std::filesystem::path path, Bytes bytes);
  // Writes every file; on failure nothing written is left behind (not even a folder this call
  // created) and the error names the path and the system's reason.
  [[nodiscard]] Result<std::size_t> commit();

 private:
  struct File {
    std::filesystem::path path;
    Bytes bytes;
  };
  std::vector<File> files_;
};

}  // namespace wufu::source
