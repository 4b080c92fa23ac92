#include "sheet/io/output_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>

#include "sheet/io/format_problem.hpp"

namespace orlenta::sheet::io {

namespace {

std::string systemError(int error) { return std::strerror(error); }

std::filesystem::path folderOf(const std::filesystem::path& target) {
  return target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
}

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  [[nodiscard]] int get() const { return fd_; }
  // Closes now and reports the close's own error (0 when none).
  int close() {
    const int fd = fd_;
    fd_ = -1;
    return fd >= 0 && ::close(fd) != 0 ? errno : 0;
  }

 private:
  int fd_;
};

// Writes every byte, fixes the mode and flushes to the disk; returns 0 or the error.
int writeAll(int fd, const std::string& bytes, bool setMode, mode_t mode) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno != EINTR) return errno;
    if (wrote > 0) done += static_cast<std::size_t>(wrote);
  }
  if (setMode && ::fchmod(fd, mode) != 0) return errno;
  if (::fsync(fd) != 0) return errno;
  return 0;
}

std::string hiddenPrefix(const std::filesystem::path& target) {
  std::string prefix(1, '.');
  prefix.append(target.filename().string()).append(".tmp");
  return prefix;
}

std::string randomTemporaryName(const std::filesystem::path& target) {
  std::random_device random;
  return (folderOf(target) / (hiddenPrefix(target) + std::to_string(random() % 1000000000u))).string();
}

// Removes this user's hidden temporaries of the target left by saves that were killed: named as
// the fallback names them, regular files, and untouched for longer than any save takes.
void removeStaleTemporaries(const std::filesystem::path& target) {
  const std::string prefix = hiddenPrefix(target);
  const auto oldest = std::chrono::system_clock::now() - std::chrono::minutes(15);
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folderOf(target), ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    if (name.find_first_not_of("0123456789", prefix.size()) != std::string::npos) continue;
    struct stat status {};
    if (::lstat(entry.path().c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid())
      continue;
    if (std::chrono::system_clock::from_time_t(status.st_mtime) > oldest) continue;
    ::unlink(entry.path().c_str());
  }
}

// Links a complete unnamed file in under name; returns 0 or the error.
int linkUnnamed(int fd, const std::string& name) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  const int error = errno;
  if (error != ENOENT) return error;
  // Without /proc: linking by the descriptor itself (needs the privilege to do so).
  return ::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0 ? 0 : errno;
}

void putInPlace(const std::string& temporary, const std::string& path) {
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    throw FormatProblem("cannot replace the file (" + systemError(error) + ")");
  }
}

// The unnamed-file path; false when the file system cannot make unnamed files.
bool writeThroughUnnamedFile(const std::filesystem::path& target, const std::string& bytes, bool replacing,
                             mode_t mode) {
  FileDescriptor fd(::open(folderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
  if (fd.get() < 0) {
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return false;
    throw FormatProblem("cannot create a file in its folder (" + systemError(errno) + ")");
  }
  if (const int error = writeAll(fd.get(), bytes, replacing, mode); error != 0)
    throw FormatProblem("cannot write the file (" + systemError(error) + ")");
  if (!replacing) {
    // A new file: created under its own name exclusively, or not at all.
    const int error = linkUnnamed(fd.get(), target.string());
    if (error == EEXIST) throw FormatProblem("the file was created by someone else while it was being written");
    if (error != 0) throw FormatProblem("cannot create the file (" + systemError(error) + ")");
    return true;
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temporary = randomTemporaryName(target);
    const int error = linkUnnamed(fd.get(), temporary);
    if (error == EEXIST) continue;
    if (error != 0) throw FormatProblem("cannot create a file in its folder (" + systemError(error) + ")");
    putInPlace(temporary, target.string());
    return true;
  }
  throw FormatProblem("cannot create a temporary file in its folder");
}

void writeThroughNamedFile(const std::filesystem::path& target, const std::string& bytes, bool replacing, mode_t mode) {
  removeStaleTemporaries(target);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temporary = randomTemporaryName(target);
    FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode));
    if (fd.get() < 0) {
      if (errno == EEXIST) continue;
      throw FormatProblem("cannot create a file in its folder (" + systemError(errno) + ")");
    }
    int error = writeAll(fd.get(), bytes, replacing, mode);
    if (const int closeError = fd.close(); error == 0) error = closeError;
    if (error != 0) {
      ::unlink(temporary.c_str());
      throw FormatProblem("cannot write the file (" + systemError(error) + ")");
    }
    putInPlace(temporary, target.string());
    return;
  }
  throw FormatProblem("cannot create a temporary file in its folder");
}

void syncFolder(const std::filesystem::path& target) {
  FileDescriptor fd(::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() >= 0) ::fsync(fd.get());
}

}  // namespace

std::optional<std::string> foreignLinkProblem(const std::string& path) {
  struct stat link {};
  if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return std::nullopt;
  struct stat folder {};
  if (::stat(folderOf(path).c_str(), &folder) != 0) return std::nullopt;
  const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  if (!shared || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid) return std::nullopt;
  return "it is a symbolic link of another user in a shared folder, which is not followed";
}

void replaceFileContents(const std::string& path, const std::string& bytes) {
  if (auto problem = foreignLinkProblem(path)) throw FormatProblem(*problem);
  // Writing through a symbolic link replaces the file it points to, not the link.
  std::filesystem::path target(path);
  std::error_code ec;
  if (std::filesystem::is_symlink(target, ec)) {
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(target, ec);
    if (!ec) target = resolved;
  }
  // The written file keeps the permissions of the file it replaces; it is created with them (less
  // the umask), so the data is never readable by more users than the old file was, even briefly.
  struct stat old {};
  const bool replacing = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  const mode_t mode = replacing ? (old.st_mode & 07777) : 0666;
  if (!writeThroughUnnamedFile(target, bytes, replacing, mode)) writeThroughNamedFile(target, bytes, replacing, mode);
  // Make the rename itself durable; a failure here no longer endangers either file.
  syncFolder(target);
}

}  // namespace orlenta::sheet::io
