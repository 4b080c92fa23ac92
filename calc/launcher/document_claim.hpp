// One Orlenta session per document: a session claims the document it drives before it reads or
// writes a cell, and a second session on the same document is refused with the process that
// holds it. The claim is an advisory lock on a file of this user's own folder; the system
// releases it however the holder ends (SIGKILL included), so a claim is never left behind.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace orlenta::calc::launcher {

class DocumentClaim {
 public:
  // Claims the document known by `key` (its URL, or the office's id for an unsaved one).
  // `shownName` names it in the refusal. Throws host::HostError when another session holds it,
  // naming that session's process.
  DocumentClaim(const std::string& key, const std::string& shownName);
  ~DocumentClaim();
  DocumentClaim(const DocumentClaim&) = delete;
  DocumentClaim& operator=(const DocumentClaim&) = delete;

  [[nodiscard]] const std::string& key() const { return key_; }
  // The file that holds the claim (for tests).
  [[nodiscard]] const std::filesystem::path& file() const { return file_; }

 private:
  std::string key_;
  std::filesystem::path file_;
  int descriptor_ = -1;
};

// This user's folder for claims: $XDG_RUNTIME_DIR/orlenta-calc, else /tmp/orlenta-calc-<uid>,
// made private to the user. Throws host::HostError when it cannot be made or is not the user's own.
[[nodiscard]] std::filesystem::path claimFolder();

}  // namespace orlenta::calc::launcher
