// Reading the parts of a zip archive held in memory and building one, on top of libzip.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct zip;
struct zip_source;

namespace orlenta::sheet::io {

class BudgetHold;

// True when the bytes start like a zip archive.
[[nodiscard]] bool looksLikeZip(std::string_view bytes);

// The parts of a zip archive. The bytes must outlive the reader. Failures throw FormatProblem.
class ZipReader {
 public:
  explicit ZipReader(std::string_view bytes);
  [[nodiscard]] bool has(const std::string& name) const;
  // The part's content; a missing or unreadable part is a FormatProblem. The content grows as it
  // inflates, never ahead of what has been read; with a hold, every byte is taken from it first.
  [[nodiscard]] std::string read(const std::string& name, BudgetHold* hold = nullptr) const;
  [[nodiscard]] std::optional<std::string> readIfPresent(const std::string& name, BudgetHold* hold = nullptr) const;

 private:
  struct Closer {
    void operator()(zip* archive) const;
  };
  std::unique_ptr<zip, Closer> archive_;
};

// An archive built in memory; finish() returns its bytes.
class ZipWriter {
 public:
  ZipWriter();
  ~ZipWriter();
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  void add(const std::string& name, std::string content);
  [[nodiscard]] std::string finish();

 private:
  zip_source* buffer_ = nullptr;  // the archive's bytes; kept past closing the archive
  zip* archive_ = nullptr;
  std::deque<std::string> contents_;  // part contents, alive until the archive is written
};

}  // namespace orlenta::sheet::io
