// Storage of the workbook model: per sheet, a vector of columns, each a list of fixed-size blocks
// of compact cells allocated on first write. Texts live in a pool with slot reuse, number formats
// in a small interned table, so reading a cell costs two indexings and no allocation.
#include "sheet/workbook.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>
#include <unordered_map>

namespace orlenta::sheet {

namespace {

constexpr std::int32_t blockRows = 1024;
constexpr std::uint32_t noText = 0xFFFFFFFFu;

// 16 bytes: the number, the text slot, and kind (low 8 bits) with format index (upper 24 bits).
struct Stored {
  double number = 0.0;
  std::uint32_t text = noText;
  std::uint32_t meta = 0;

  [[nodiscard]] CellKind kind() const { return static_cast<CellKind>(meta & 0xFFu); }
  [[nodiscard]] std::uint32_t format() const { return meta >> 8; }
  void setKind(CellKind k) { meta = (meta & ~0xFFu) | static_cast<std::uint32_t>(k); }
  void setFormat(std::uint32_t f) { meta = (meta & 0xFFu) | (f << 8); }
  [[nodiscard]] bool isStored() const { return meta != 0; }  // non-empty or formatted
};
static_assert(sizeof(Stored) == 16);

using Block = std::array<Stored, blockRows>;

struct Column {
  std::vector<std::unique_ptr<Block>> blocks;
};

void checkRef(CellRef at) {
  if (at.row < 1 || at.row > maxRows || at.column < 1 || at.column > maxColumns) {
    throw std::out_of_range("cell reference outside the sheet: row " + std::to_string(at.row) + ", column " +
                            std::to_string(at.column));
  }
}

void checkColumn(std::int32_t column) {
  if (column < 1 || column > maxColumns) {
    throw std::out_of_range("column outside the sheet: " + std::to_string(column));
  }
}

bool equalNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

struct Sheet::Storage {
  std::vector<Column> columns;
  std::vector<std::string> texts;
  std::vector<std::uint32_t> freeTexts;
  std::vector<std::string> formats{std::string{}};  // index 0: no own format
  std::unordered_map<std::string, std::uint32_t> formatIndex;
  std::size_t blockBytes = 0;  // the blocks and the block tables of every column

  Storage() = default;
  Storage(const Storage& other)
      : texts(other.texts),
        freeTexts(other.freeTexts),
        formats(other.formats),
        formatIndex(other.formatIndex),
        blockBytes(other.blockBytes) {
    columns.resize(other.columns.size());
    for (std::size_t c = 0; c < other.columns.size(); ++c) {
      const auto& from = other.columns[c].blocks;
      auto& to = columns[c].blocks;
      to.resize(from.size());
      for (std::size_t b = 0; b < from.size(); ++b) {
        if (from[b]) to[b] = std::make_unique<Block>(*from[b]);
      }
    }
  }
  Storage& operator=(const Storage&) = delete;

  [[nodiscard]] const Stored* find(CellRef at) const {
    const auto c = static_cast<std::size_t>(at.column - 1);
    if (c >= columns.size()) return nullptr;
    const auto& blocks = columns[c].blocks;
    const auto b = static_cast<std::size_t>((at.row - 1) / blockRows);
    if (b >= blocks.size() || !blocks[b]) return nullptr;
    return &(*blocks[b])[static_cast<std::size_t>((at.row - 1) % blockRows)];
  }

  Stored& slot(CellRef at) {
    const auto c = static_cast<std::size_t>(at.column - 1);
    if (c >= columns.size()) columns.resize(c + 1);
    auto& blocks = columns[c].blocks;
    const auto b = static_cast<std::size_t>((at.row - 1) / blockRows);
    if (b >= blocks.size()) {
      const std::size_t added = b + 1 - blocks.size();
      blocks.resize(b + 1);
      blockBytes += added * sizeof(std::unique_ptr<Block>);
    }
    if (!blocks[b]) {
      blocks[b] = std::make_unique<Block>();
      blockBytes += sizeof(Block);
    }
    return (*blocks[b])[static_cast<std::size_t>((at.row - 1) % blockRows)];
  }

  std::uint32_t internFormat(const std::string& format) {
    if (format.empty()) return 0;
    if (auto it = formatIndex.find(format); it != formatIndex.end()) return it->second;
    if (formats.size() >= (1u << 24)) throw std::length_error("too many distinct number formats in one sheet");
    const auto index = static_cast<std::uint32_t>(formats.size());
    formats.push_back(format);
    formatIndex.emplace(format, index);
    return index;
  }

  void releaseText(Stored& s) {
    if (s.text != noText) {
      texts[s.text].clear();
      texts[s.text].shrink_to_fit();
      freeTexts.push_back(s.text);
      s.text = noText;
    }
  }

  void storeText(Stored& s, std::string&& text) {
    if (s.text != noText) {
      texts[s.text] = std::move(text);
      return;
    }
    if (!freeTexts.empty()) {
      s.text = freeTexts.back();
      freeTexts.pop_back();
      texts[s.text] = std::move(text);
    } else {
      s.text = static_cast<std::uint32_t>(texts.size());
      texts.push_back(std::move(text));
    }
  }

  // Sets kind, number and text of a slot, leaving its format.
  void storeValue(Stored& s, Cell&& value) {
    s.setKind(value.kind);
    s.number = value.kind == CellKind::boolean ? (value.number != 0.0 ? 1.0 : 0.0) : value.number;
    if (value.kind == CellKind::text || value.kind == CellKind::error) {
      storeText(s, std::move(value.text));
    } else {
      releaseText(s);
    }
    if (value.kind == CellKind::empty) s.number = 0.0;
  }
};

Sheet::Sheet(std::string name) : name_(std::move(name)), storage_(std::make_unique<Storage>()) {}
Sheet::~Sheet() = default;
Sheet::Sheet(const Sheet& other)
    : name_(other.name_), storage_(std::make_unique<Storage>(*other.storage_)), columnFormats_(other.columnFormats_) {}
Sheet& Sheet::operator=(const Sheet& other) {
  if (this != &other) {
    Sheet copy(other);
    *this = std::move(copy);
  }
  return *this;
}
Sheet::Sheet(Sheet&& other) noexcept = default;
Sheet& Sheet::operator=(Sheet&& other) noexcept = default;

CellView Sheet::view(CellRef at) const {
  checkRef(at);
  CellView v;
  std::uint32_t format = 0;
  if (storage_) {
    if (const Stored* s = storage_->find(at)) {
      v.kind = s->kind();
      v.number = s->number;
      if (s->text != noText) v.text = storage_->texts[s->text];
      format = s->format();
      if (format != 0) v.numberFormat = storage_->formats[format];
    }
  }
  if (format == 0 && !columnFormats_.empty()) {
    if (auto it = columnFormats_.find(at.column); it != columnFormats_.end()) v.numberFormat = it->second;
  }
  return v;
}

Cell Sheet::cell(CellRef at) const {
  const CellView v = view(at);
  Cell c;
  c.kind = v.kind;
  c.number = v.number;
  c.text = std::string(v.text);
  c.numberFormat = std::string(v.numberFormat);
  return c;
}

void Sheet::setCell(CellRef at, Cell value) {
  checkRef(at);
  if (value.kind == CellKind::empty && value.numberFormat.empty()) {
    // Nothing to store: clear the entry if there is one, allocate nothing otherwise.
    if (storage_->find(at) == nullptr) return;
  }
  Stored& s = storage_->slot(at);
  s.setFormat(storage_->internFormat(value.numberFormat));
  storage_->storeValue(s, std::move(value));
  ++revision_;
}

void Sheet::setValue(CellRef at, Cell value) {
  checkRef(at);
  if (value.kind == CellKind::empty && storage_->find(at) == nullptr) return;
  storage_->storeValue(storage_->slot(at), std::move(value));
  ++revision_;
}

void Sheet::setNumberFormat(CellRef at, const std::string& format) {
  checkRef(at);
  if (format.empty() && storage_->find(at) == nullptr) return;
  storage_->slot(at).setFormat(storage_->internFormat(format));
  ++revision_;
}

void Sheet::setColumnFormat(std::int32_t column, std::string format) {
  checkColumn(column);
  // Present cells take the column's format by dropping their own.
  const auto c = static_cast<std::size_t>(column - 1);
  if (c < storage_->columns.size()) {
    for (auto& block : storage_->columns[c].blocks) {
      if (!block) continue;
      for (auto& s : *block) s.setFormat(0);
    }
  }
  if (format.empty()) {
    columnFormats_.erase(column);
  } else {
    columnFormats_[column] = std::move(format);
  }
  ++revision_;
}

std::string Sheet::columnFormat(std::int32_t column) const {
  checkColumn(column);
  auto it = columnFormats_.find(column);
  return it == columnFormats_.end() ? std::string{} : it->second;
}

std::size_t Sheet::storageBytes() const {
  return storage_ ? storage_->blockBytes + storage_->columns.size() * sizeof(Column) : 0;
}

std::size_t Sheet::storageCost(const Range& area) const {
  checkRef(area.topLeft);
  checkRef(area.bottomRight);
  const auto firstBlock = static_cast<std::size_t>((area.topLeft.row - 1) / blockRows);
  const auto lastBlock = static_cast<std::size_t>((area.bottomRight.row - 1) / blockRows);
  const std::size_t columnCount = storage_ ? storage_->columns.size() : 0;
  std::size_t cost = 0;
  const auto lastColumn = static_cast<std::size_t>(area.bottomRight.column);
  if (lastColumn > columnCount) cost += (lastColumn - columnCount) * sizeof(Column);
  for (auto c = static_cast<std::size_t>(area.topLeft.column - 1); c < lastColumn; ++c) {
    const std::vector<std::unique_ptr<Block>>* blocks = c < columnCount ? &storage_->columns[c].blocks : nullptr;
    const std::size_t have = blocks ? blocks->size() : 0;
    if (lastBlock + 1 > have) cost += (lastBlock + 1 - have) * sizeof(std::unique_ptr<Block>);
    for (std::size_t b = firstBlock; b <= lastBlock; ++b) {
      if (b >= have || !(*blocks)[b]) cost += sizeof(Block);
    }
  }
  return cost;
}

std::optional<Range> Sheet::usedRange() const {
  std::int32_t top = maxRows + 1, bottom = 0, left = maxColumns + 1, right = 0;
  for (std::size_t c = 0; c < storage_->columns.size(); ++c) {
    const auto& blocks = storage_->columns[c].blocks;
    std::int32_t first = 0, last = 0;
    for (std::size_t b = 0; b < blocks.size() && first == 0; ++b) {
      if (!blocks[b]) continue;
      for (std::int32_t r = 0; r < blockRows; ++r) {
        if ((*blocks[b])[static_cast<std::size_t>(r)].kind() != CellKind::empty) {
          first = static_cast<std::int32_t>(b) * blockRows + r + 1;
          break;
        }
      }
    }
    if (first == 0) continue;
    for (std::size_t b = blocks.size(); b-- > 0 && last == 0;) {
      if (!blocks[b]) continue;
      for (std::int32_t r = blockRows; r-- > 0;) {
        if ((*blocks[b])[static_cast<std::size_t>(r)].kind() != CellKind::empty) {
          last = static_cast<std::int32_t>(b) * blockRows + r + 1;
          break;
        }
      }
    }
    const auto column = static_cast<std::int32_t>(c) + 1;
    top = std::min(top, first);
    bottom = std::max(bottom, last);
    left = std::min(left, column);
    right = std::max(right, column);
  }
  if (right == 0) return std::nullopt;
  return Range{{top, left}, {bottom, right}, false};
}

void Sheet::forEachCell(const std::function<void(CellRef, const Cell&)>& visit) const {
  std::size_t maxBlocks = 0;
  for (const auto& column : storage_->columns) maxBlocks = std::max(maxBlocks, column.blocks.size());
  Cell cell;
  std::vector<std::size_t> present;  // columns holding block b
  for (std::size_t b = 0; b < maxBlocks; ++b) {
    present.clear();
    for (std::size_t c = 0; c < storage_->columns.size(); ++c) {
      const auto& blocks = storage_->columns[c].blocks;
      if (b < blocks.size() && blocks[b]) present.push_back(c);
    }
    for (std::int32_t r = 0; r < blockRows && !present.empty(); ++r) {
      for (const std::size_t c : present) {
        const Stored& s = (*storage_->columns[c].blocks[b])[static_cast<std::size_t>(r)];
        if (!s.isStored()) continue;
        const CellRef at{static_cast<std::int32_t>(b) * blockRows + r + 1, static_cast<std::int32_t>(c) + 1};
        cell.kind = s.kind();
        cell.number = s.number;
        if (s.text != noText) {
          cell.text.assign(storage_->texts[s.text]);
        } else {
          cell.text.clear();
        }
        if (s.format() != 0) {
          cell.numberFormat.assign(storage_->formats[s.format()]);
        } else if (auto it = columnFormats_.find(at.column); it != columnFormats_.end()) {
          cell.numberFormat.assign(it->second);
        } else {
          cell.numberFormat.clear();
        }
        visit(at, cell);
      }
    }
  }
}

Workbook::Workbook() { sheets_.push_back(std::make_shared<Sheet>("Sheet1")); }
Workbook::~Workbook() = default;
Workbook::Workbook(const Workbook& other)
    : date1904(other.date1904),
      active_(other.active_),
      selection_(other.selection_),
      screenUpdating_(other.screenUpdating_) {
  sheets_.reserve(other.sheets_.size());
  for (const auto& sheet : other.sheets_) sheets_.push_back(std::make_shared<Sheet>(*sheet));
}
Workbook& Workbook::operator=(const Workbook& other) {
  if (this != &other) {
    auto listener = std::move(listener_);
    Workbook copy(other);
    *this = std::move(copy);
    listener_ = std::move(listener);
  }
  return *this;
}
Workbook::Workbook(Workbook&& other) noexcept = default;
Workbook& Workbook::operator=(Workbook&& other) noexcept = default;

std::optional<std::size_t> Workbook::findSheet(const std::string& name) const {
  for (std::size_t i = 0; i < sheets_.size(); ++i) {
    if (equalNoCase(sheets_[i]->name(), name)) return i;
  }
  return std::nullopt;
}

std::size_t Workbook::addSheet() {
  std::string name;
  for (std::size_t n = 1;; ++n) {
    name = "Sheet" + std::to_string(n);
    if (!findSheet(name)) break;
  }
  const std::size_t index = sheets_.empty() ? 0 : active_;
  sheets_.insert(sheets_.begin() + static_cast<std::ptrdiff_t>(index), std::make_shared<Sheet>(std::move(name)));
  notify(WorkbookChange::sheets);
  setActiveSheet(index);
  return index;
}

std::size_t Workbook::appendSheet(std::string name) {
  if (name.empty()) throw std::invalid_argument("a sheet needs a name");
  if (findSheet(name)) throw std::invalid_argument("there is already a sheet named \"" + name + "\"");
  sheets_.push_back(std::make_shared<Sheet>(std::move(name)));
  notify(WorkbookChange::sheets);
  return sheets_.size() - 1;
}

void Workbook::removeAllSheets() {
  sheets_.clear();
  active_ = 0;
  selection_ = Range{};
  notify(WorkbookChange::sheets);
}

void Workbook::select(Range r) {
  if (r.wholeColumns) {
    r.topLeft.row = 1;
    r.bottomRight.row = maxRows;
  }
  checkRef(r.topLeft);
  checkRef(r.bottomRight);
  if (r.bottomRight.row < r.topLeft.row || r.bottomRight.column < r.topLeft.column) {
    throw std::invalid_argument("a selection runs from its top-left to its bottom-right cell");
  }
  selection_ = r;
  notify(WorkbookChange::selection);
}

void Workbook::setActiveSheet(std::size_t index) {
  if (index >= sheets_.size()) throw std::out_of_range("no sheet " + std::to_string(index));
  active_ = index;
  selection_ = Range{};
  notify(WorkbookChange::activeSheet);
}

void Workbook::setScreenUpdating(bool on) {
  screenUpdating_ = on;
  notify(WorkbookChange::screenUpdating);
}

void Workbook::replaceContents(Workbook other) {
  auto listener = std::move(listener_);
  *this = std::move(other);
  listener_ = std::move(listener);
  notify(WorkbookChange::replaced);
}

}  // namespace orlenta::sheet
