/*
 * Reads one file with checks that refuse anything but a regular file of at most max_file_bytes,
 * keeps `file:` references inside the source's folder tree, and writes a set of output files so
 * that all of them land or none do. read_referenced_file checks and resolves a reference, then
 * passes the resolved path to read_regular_file. OutputFiles gathers files through add, and commit
 * does its work in three passes: it writes a temporary file beside each regular target, then
 * writes device and FIFO targets directly, then renames the temporaries into place. On a failure,
 * the undo lambda removes the temporaries and any folders that commit made.
 */
#include "format/source/source_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>

namespace wufu::source {

namespace fs = std::filesystem;

namespace {

// The message reads "path: why"; the position part of the error is left empty.
ReadError failure(const fs::path& path, const std::string& why) {
  return ReadError{{}, path.string() + ": " + why};
}

std::string reason(int error) {
  return std::generic_category().message(error);
}

// What a file that is not a regular file is, for a message.
std::optional<std::string> not_regular(mode_t mode) {
  if (S_ISREG(mode)) return std::nullopt;
  if (S_ISDIR(mode)) return "is a folder, not a file";
  if (S_ISFIFO(mode)) return "is a FIFO, not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
  return "is not a regular file";
}

// Owns one descriptor and closes it on destruction unless close() has already run. A negative
// descriptor from a failed open is held but never closed. Copying is deleted so that no descriptor
// is closed twice.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  // Closes now; the error of close() is the last word on a write.
  int close() {
    const int r = ::close(fd_);
    fd_ = -1;
    return r;
  }

 private:
  int fd_;
};

// Writes all bytes to an open file; 0 or the errno of the failing write.
int write_all(int fd, const Bytes& bytes) {
  // write() may take fewer bytes than asked, so the loop goes on from `done`. An interrupted call
  // is retried, and empty bytes return 0 without any write.
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace

Result<Bytes> read_regular_file(const fs::path& path) {
  // Looked at before it is opened: opening a FIFO would wait for a writer, and opening some
  // devices does something.
  struct stat before {};
  if (::stat(path.c_str(), &before) != 0) return failure(path, reason(errno));
  if (auto what = not_regular(before.st_mode)) return failure(path, *what);

  // O_NONBLOCK keeps the open from waiting if the path has turned into a FIFO since the stat.
  // O_NOCTTY keeps a terminal from becoming the controlling terminal.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.get() < 0) return failure(path, reason(errno));
  struct stat st {};
  // The check is repeated on the open descriptor, because the path may name a different file now
  // than at the stat.
  if (::fstat(fd.get(), &st) != 0) return failure(path, reason(errno));
  if (auto what = not_regular(st.st_mode)) return failure(path, *what);
  const auto too_large = [&] {
    // With max_file_bytes at 64 << 20, the shift gives 64, so the message says "is larger than 64
    // MiB".
    return failure(path, "is larger than " + std::to_string(max_file_bytes >> 20) + " MiB");
  };
  if (static_cast<std::uintmax_t>(st.st_size) > max_file_bytes) return too_large();

  Bytes bytes(static_cast<std::size_t>(st.st_size));
  std::size_t done = 0;
  while (true) {
    // The file may have grown since it was looked at; it is read to its end, within the limit.
    if (done == bytes.size()) {
      // At the limit, a one-byte probe tells more data from the end. For a file of exactly 64 MiB
      // the probe reads 0 and the file is accepted; one byte more and it is refused.
      if (bytes.size() >= max_file_bytes) {
        std::uint8_t probe = 0;
        const ssize_t n = ::read(fd.get(), &probe, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return failure(path, reason(errno));
        if (n > 0) return too_large();
        break;
      }
      // The buffer grows by 64 KiB steps up to the limit. A file that stat reports as size 0 but
      // that holds data grows from 0 to 65536 and onward.
      bytes.resize(std::min<std::size_t>(max_file_bytes, bytes.size() + 65536));
    }
    const ssize_t n = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return failure(path, reason(errno));
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  // The buffer is cut to what was read, in case the file shrank after the fstat.
  bytes.resize(done);
  return bytes;
}

Result<Bytes> read_referenced_file(const fs::path& root, std::string_view reference) {
  const std::string shown = "file:" + std::string(reference);
  if (reference.empty()) return ReadError{{}, shown + " names no file"};
  const fs::path relative = fs::u8path(reference);
  if (relative.has_root_path()) {
    return ReadError{{}, shown + " is an absolute path; a file counts from the source's folder"};
  }
  const fs::path normal = relative.lexically_normal();
  // lexical_normal turns "a/../../b" into "../b", which starts with ".." and is refused. "a/.."
  // becomes ".", which is refused too.
  if (normal.empty() || *normal.begin() == ".." || normal == ".") {
    return ReadError{{}, shown + " leaves the source's folder"};
  }
  const fs::path base = root.empty() ? fs::path(".") : root;
  std::error_code ec;
  // canonical resolves every symbolic link and fails when the folder does not exist.
  const fs::path real_base = fs::canonical(base, ec);
  if (ec) return ReadError{{}, shown + ": " + base.string() + ": " + ec.message()};
  const fs::path real = fs::canonical(real_base / normal, ec);
  if (ec) return ReadError{{}, "cannot read " + shown + ": " + ec.message()};
  // A symbolic link inside the tree may still point out of it.
  const fs::path inside = real.lexically_relative(real_base);
  // An empty result (no relative path between the two) or one that starts with ".." lies outside
  // the base. A result of "." is the base folder itself.
  if (inside.empty() || *inside.begin() == ".." || inside == ".") {
    return ReadError{{}, shown + " leaves the source's folder"};
  }
  // The resolved path is read, so the file that was checked is the file that is read.
  auto bytes = read_regular_file(real);
  if (!bytes) return ReadError{{}, "cannot read " + shown + ": " + bytes.error().what};
  return bytes;
}

// Files are kept in the order they are added, and commit writes them in that order.
void OutputFiles::add(fs::path path, Bytes bytes) {
  files_.push_back({std::move(path), std::move(bytes)});
}

Result<std::size_t> OutputFiles::commit() {
  struct Staged {
    const File* file;
    fs::path temporary;  // empty: written directly (a device)
  };
  std::vector<Staged> staged;
  std::vector<fs::path> made_folders;
  // Folders were made outermost first, so they are removed innermost first. rmdir removes only an
  // empty folder.
  auto undo = [&] {
    for (const auto& s : staged) {
      if (!s.temporary.empty()) ::unlink(s.temporary.c_str());
    }
    for (auto it = made_folders.rbegin(); it != made_folders.rend(); ++it) ::rmdir(it->c_str());
  };
  auto fail = [&](const fs::path& path, const std::string& why) -> Result<std::size_t> {
    undo();
    return failure(path, why);
  };

  // umask() can only be read by setting it, so it is set to 0 and then restored. The saved mask
  // gives the temporaries the mode a plain create would give: with 022, 0666 becomes 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);

  for (const File& f : files_) {
    struct stat st {};
    if (::stat(f.path.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) return fail(f.path, "is a folder, not a file");
      if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) {
        staged.push_back({&f, {}});
        continue;
      }
      if (!S_ISREG(st.st_mode)) return fail(f.path, "is not a regular file");
    } else if (errno != ENOENT) {
      return fail(f.path, reason(errno));
    }

    // The folders that do not exist yet, made from the outermost in.
    const fs::path folder = f.path.has_parent_path() ? f.path.parent_path() : fs::path(".");
    std::vector<fs::path> missing;
    // The walk goes up until it finds a folder that exists. For "a/b/c.txt" with neither folder
    // present, it records "a/b" and then "a", and stops at the empty parent of "a". The root,
    // whose parent is itself, ends the walk too.
    for (fs::path p = folder; !p.empty(); p = p.parent_path()) {
      struct stat ps {};
      if (::stat(p.c_str(), &ps) == 0) {
        if (!S_ISDIR(ps.st_mode)) return fail(p, "is not a folder");
        break;
      }
      if (errno != ENOENT) return fail(p, reason(errno));
      missing.push_back(p);
      if (p == p.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
      if (::mkdir(it->c_str(), 0777) != 0) return fail(*it, reason(errno));
      made_folders.push_back(*it);
    }

    // The temporary, e.g. ".c.txt.XXXXXX", sits in the target's own folder so that the rename
    // stays on one file system.
    std::string name = (folder / ("." + f.path.filename().string() + ".XXXXXX")).string();
    const int raw = ::mkstemp(name.data());
    if (raw < 0) return fail(f.path, reason(errno));
    FileDescriptor fd(raw);
    // The file is staged before it is filled, so that undo unlinks it even when fchmod or the
    // write fails.
    staged.push_back({&f, fs::path(name)});
    if (::fchmod(fd.get(), 0666 & ~mask) != 0) return fail(f.path, reason(errno));
    if (int e = write_all(fd.get(), f.bytes)) return fail(f.path, reason(e));
    // The close is checked here because the destructor ignores the result of close().
    if (fd.close() != 0) return fail(f.path, reason(errno));
  }

  // Devices, once every regular file is complete; what went into a device cannot be taken back.
  for (const Staged& s : staged) {
    if (!s.temporary.empty()) continue;
    FileDescriptor fd(::open(s.file->path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) return fail(s.file->path, reason(errno));
    if (int e = write_all(fd.get(), s.file->bytes)) return fail(s.file->path, reason(e));
    if (fd.close() != 0) return fail(s.file->path, reason(errno));
  }
  for (std::size_t i = 0; i < staged.size(); ++i) {
    const Staged& s = staged[i];
    if (s.temporary.empty()) continue;
    if (::rename(s.temporary.c_str(), s.file->path.c_str()) != 0) {
      const int e = errno;
      // Entries before i were already renamed; erasing them keeps undo from unlinking the files
      // that now stand at their targets.
      staged.erase(staged.begin(), staged.begin() + static_cast<std::ptrdiff_t>(i));
      made_folders.clear();  // files already renamed into them stay
      return fail(s.file->path, reason(e));
    }
  }
  // The count includes the files written directly to a device.
  return files_.size();
}

}  // namespace wufu::source
