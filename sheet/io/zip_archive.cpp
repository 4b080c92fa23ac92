#include "sheet/io/zip_archive.hpp"

#include <zip.h>

#include <algorithm>
#include <cstring>

#include "sheet/io/expansion_budget.hpp"
#include "sheet/io/format_problem.hpp"

namespace orlenta::sheet::io {
namespace {

// No part of a workbook is allowed to inflate beyond this.
constexpr zip_uint64_t maxPartSize = 2ull << 30;
constexpr zip_uint32_t compressionLevel = 1;

std::string errorText(zip_error_t* error) { return zip_error_strerror(error); }

// Frees a libzip error structure on every path.
struct ErrorGuard {
  zip_error_t error;
  ErrorGuard() { zip_error_init(&error); }
  ~ErrorGuard() { zip_error_fini(&error); }
  ErrorGuard(const ErrorGuard&) = delete;
  ErrorGuard& operator=(const ErrorGuard&) = delete;
};

struct FileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}  // namespace

bool looksLikeZip(std::string_view bytes) {
  return bytes.size() >= 4 && bytes[0] == 'P' && bytes[1] == 'K' &&
         ((bytes[2] == '\3' && bytes[3] == '\4') || (bytes[2] == '\5' && bytes[3] == '\6'));
}

void ZipReader::Closer::operator()(zip* archive) const { zip_discard(archive); }

ZipReader::ZipReader(std::string_view bytes) {
  ErrorGuard guard;
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &guard.error);
  if (source == nullptr) throw FormatProblem("cannot read the zip archive: " + errorText(&guard.error));
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &guard.error);
  if (archive == nullptr) {
    zip_source_free(source);
    throw FormatProblem("corrupt or truncated zip archive (" + errorText(&guard.error) + ")");
  }
  archive_.reset(archive);
}

bool ZipReader::has(const std::string& name) const {
  return zip_name_locate(archive_.get(), name.c_str(), ZIP_FL_NOCASE) >= 0;
}

std::optional<std::string> ZipReader::readIfPresent(const std::string& name, BudgetHold* hold) const {
  const zip_int64_t index = zip_name_locate(archive_.get(), name.c_str(), ZIP_FL_NOCASE);
  if (index < 0) return std::nullopt;
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive_.get(), static_cast<zip_uint64_t>(index), 0, &stat) != 0)
    throw FormatProblem("cannot read part '" + name + "' (" + zip_strerror(archive_.get()) + ")");
  if ((stat.valid & ZIP_STAT_SIZE) != 0 && stat.size > maxPartSize)
    throw FormatProblem("part '" + name + "' is too large to read");
  std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive_.get(), static_cast<zip_uint64_t>(index), 0));
  if (!file) throw FormatProblem("cannot read part '" + name + "' (" + zip_strerror(archive_.get()) + ")");
  // The declared size only shapes how the content grows: it is never reserved ahead of the data.
  const std::size_t declared = (stat.valid & ZIP_STAT_SIZE) != 0 ? static_cast<std::size_t>(stat.size) : 0;
  std::string content;
  char chunk[1 << 16];
  for (;;) {
    const zip_int64_t got = zip_fread(file.get(), chunk, sizeof chunk);
    if (got < 0) {
      throw FormatProblem("corrupt zip archive: part '" + name + "' cannot be inflated (" +
                          zip_file_strerror(file.get()) + ")");
    }
    if (got == 0) break;
    const std::size_t needed = content.size() + static_cast<std::size_t>(got);
    if (needed > maxPartSize) throw FormatProblem("part '" + name + "' is too large to read");
    if (hold != nullptr) hold->add(static_cast<std::size_t>(got));
    if (needed > content.capacity()) {
      const std::size_t doubled = std::max(needed, 2 * content.capacity());
      content.reserve(declared >= needed ? std::min(declared, doubled) : doubled);
    }
    content.append(chunk, static_cast<std::size_t>(got));
  }
  return content;
}

std::string ZipReader::read(const std::string& name, BudgetHold* hold) const {
  auto content = readIfPresent(name, hold);
  if (!content) throw FormatProblem("the part '" + name + "' is missing");
  return std::move(*content);
}

ZipWriter::ZipWriter() {
  ErrorGuard guard;
  buffer_ = zip_source_buffer_create(nullptr, 0, 0, &guard.error);
  if (buffer_ == nullptr) throw FormatProblem("cannot create the archive: " + errorText(&guard.error));
  zip_source_keep(buffer_);
  archive_ = zip_open_from_source(buffer_, ZIP_TRUNCATE, &guard.error);
  if (archive_ == nullptr) {
    zip_source_free(buffer_);
    zip_source_free(buffer_);
    buffer_ = nullptr;
    throw FormatProblem("cannot create the archive: " + errorText(&guard.error));
  }
}

ZipWriter::~ZipWriter() {
  if (archive_ != nullptr) zip_discard(archive_);
  if (buffer_ != nullptr) zip_source_free(buffer_);
}

void ZipWriter::add(const std::string& name, std::string content) {
  const std::string& kept = contents_.emplace_back(std::move(content));
  zip_source_t* part = zip_source_buffer(archive_, kept.data(), kept.size(), 0);
  if (part == nullptr) throw FormatProblem("cannot add part '" + name + "': " + zip_strerror(archive_));
  const zip_int64_t index = zip_file_add(archive_, name.c_str(), part, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    zip_source_free(part);
    throw FormatProblem("cannot add part '" + name + "': " + zip_strerror(archive_));
  }
  // Fast deflate: the zlib default level costs several times as long for a few percent in size.
  if (zip_set_file_compression(archive_, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, compressionLevel) != 0)
    throw FormatProblem("cannot add part '" + name + "': " + zip_strerror(archive_));
  // A fixed time stamp (1 January 1980) keeps the output the same for the same workbook.
  zip_file_set_dostime(archive_, static_cast<zip_uint64_t>(index), 0, (1 << 5) | 1, 0);
}

std::string ZipWriter::finish() {
  if (zip_close(archive_) != 0) throw FormatProblem(std::string("cannot write the archive: ") + zip_strerror(archive_));
  archive_ = nullptr;
  contents_.clear();
  if (zip_source_open(buffer_) < 0) throw FormatProblem("cannot read back the archive");
  std::string bytes;
  char chunk[1 << 16];
  for (;;) {
    const zip_int64_t got = zip_source_read(buffer_, chunk, sizeof chunk);
    if (got < 0) {
      zip_source_close(buffer_);
      throw FormatProblem("cannot read back the archive");
    }
    if (got == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  zip_source_close(buffer_);
  return bytes;
}

}  // namespace orlenta::sheet::io
