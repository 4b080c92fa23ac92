/*
 * Turns a document's key into a lock file in a folder private to the user, and holds an exclusive
 * lock on it for the life of the object. The process number written inside only serves the refusal
 * message; the lock alone decides who holds the document.
 */
#include "calc/launcher/document_claim.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "host/dispatch.hpp"

namespace orlenta::calc::launcher {
namespace {

// A file name for the key: its FNV-1a hash (stable across builds and runs).
std::string fileNameOf(const std::string& key) {
  // Sessions meet only if they compute the same file name, so changing this hash would let old and
  // new builds claim one document twice. The key "a" gives af63dc4c8601ec8c.claim.
  std::uint64_t hash = 14695981039346656037ull;
  for (const unsigned char c : key) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  char name[40];
  std::snprintf(name, sizeof name, "%016llx.claim", static_cast<unsigned long long>(hash));
  return name;
}

void ensurePrivateFolder(const std::filesystem::path& folder) {
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    throw host::HostError("Cannot make the folder " + folder.string());
  }
  struct stat status {};
  // An existing folder is accepted by mkdir above, so it is checked here. lstat does not follow a
  // symbolic link, which therefore fails the folder test. Mode 0700 passes the mask; 0755 leaves
  // 0055 and is refused.
  if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid() ||
      (status.st_mode & 0077) != 0) {
    throw host::HostError(folder.string() + " is not a folder of this user only: Orlenta does not use it");
  }
}

std::string holderOf(int descriptor) {
  char text[32] = {};
  const ssize_t got = ::pread(descriptor, text, sizeof text - 1, 0);
  // Empty while a new holder has locked the file but not yet written its number.
  if (got <= 0) return {};
  std::string pid(text, static_cast<std::size_t>(got));
  while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
  return pid;
}

}  // namespace

std::filesystem::path claimFolder() {
  std::filesystem::path folder;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime == '/') {
    folder = std::filesystem::path(runtime) / "orlenta-calc";
  } else {
    folder = "/tmp/orlenta-calc-" + std::to_string(::geteuid());
  }
  ensurePrivateFolder(folder);
  return folder;
}

DocumentClaim::DocumentClaim(const std::string& key, const std::string& shownName)
    : key_(key), file_(claimFolder() / fileNameOf(key)) {
  // There is no O_TRUNC, as it would erase the holder's number before the lock is tried. O_CLOEXEC
  // keeps programs started later from inheriting the descriptor, and with it the lock.
  descriptor_ = ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (descriptor_ < 0) throw host::HostError("Cannot open " + file_.string());
  if (::flock(descriptor_, LOCK_EX | LOCK_NB) != 0) {
    const std::string holder = holderOf(descriptor_);
    ::close(descriptor_);
    // A constructor that throws gets no destructor call, so the descriptor is closed here.
    descriptor_ = -1;
    throw host::HostError(shownName + " is already driven by another Orlenta session (process " +
                          (holder.empty() ? std::string("unknown") : holder) +
                          "): one session per document; wait for it to end, or end it, and try again");
  }
  const std::string pid = std::to_string(::getpid()) + "\n";
  // A killed holder leaves its number behind. Writing "789\n" over "123456\n" gives "789\n56\n",
  // and the cut to 4 bytes removes the rest.
  if (::pwrite(descriptor_, pid.data(), pid.size(), 0) < 0 ||
      ::ftruncate(descriptor_, static_cast<off_t>(pid.size())) != 0) {
    // The claim holds without the process number; a refusal then says "unknown".
  }
}

// The file itself stays: if it were deleted, one session could lock the removed file and another a
// new one of the same name.
DocumentClaim::~DocumentClaim() {
  if (descriptor_ < 0) return;
  // Emptied before the lock goes: a refusal never names a process that has ended.
  if (::ftruncate(descriptor_, 0) != 0) {
  }
  ::close(descriptor_);
}

}  // namespace orlenta::calc::launcher
