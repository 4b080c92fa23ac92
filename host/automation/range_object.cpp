// Range members.
#include "host/automation/range_object.hpp"

#include <limits>

#include "host/automation/cell_object.hpp"
#include "host/automation/error_texts.hpp"

namespace orlenta::host::automation {

namespace {

// The members the add-in calls most come first: a cell is asked for at every value.
constexpr std::array<MemberName<RangeMember>, 7> rangeMembers{{
    {"cells", RangeMember::cells},
    {"count", RangeMember::count},
    {"rows", RangeMember::rows},
    {"columns", RangeMember::columns},
    {"address", RangeMember::address},
    {"select", RangeMember::select},
    {"numberformat", RangeMember::numberFormat},
}};

}  // namespace

// The answer follows items_: for B2:D5 it is 4 from Rows, 3 from Columns and 12 from the range
// itself.
Variant RangeObject::count() const {
  const std::int32_t rows = area_.lastRow - area_.firstRow + 1;
  const std::int32_t columns = area_.lastColumn - area_.firstColumn + 1;
  switch (items_) {
    case Items::rows:
      return rows;
    case Items::columns:
      return columns;
    case Items::cells:
      break;
  }
  // Widened before multiplying: 1048576 rows by 16384 columns are 17179869184 cells, more than 32
  // bits hold.
  const auto cells = static_cast<std::int64_t>(rows) * columns;
  if (cells <= std::numeric_limits<std::int32_t>::max()) return static_cast<std::int32_t>(cells);
  return static_cast<double>(cells);
}

// With no arguments this gives a new range over the same backend that counts cells again, even
// when called on Rows or Columns. With two, it gives one cell placed relative to the top-left
// corner.
Variant RangeObject::cells(std::span<const Variant> args) const {
  if (args.empty()) return DispatchPtr(std::make_shared<RangeObject>(backend_));
  requireArgumentCount("Cells", args, 2);
  if (const std::string* refusal = backend_->refusal()) return DispatchPtr(std::make_shared<RefusingCell>(*refusal));
  // Indexes are 1-based, hence the -1: in a range that starts at row 5, index 3 is row 7. The sum
  // is 64-bit so that a large index cannot wrap round before the check below.
  const std::int64_t row = std::int64_t{area_.firstRow} + indexArgument("Cells", args[0]) - 1;
  const std::int64_t column = std::int64_t{area_.firstColumn} + indexArgument("Cells", args[1]) - 1;
  // The limit is the sheet, not the range: row 10 of a two-row range is accepted if the sheet has
  // it. backend_->cell() relies on this check for its precondition.
  if (row < 1 || row > sheetSize_.rows || column < 1 || column > sheetSize_.columns) {
    throw HostError(texts::cellOutsideSheet(args[0], args[1], backend_->address()));
  }
  return backend_->cell(static_cast<std::int32_t>(row), static_cast<std::int32_t>(column));
}

Variant RangeObject::invoke(std::string_view member, CallKind kind, std::span<const Variant> args) {
  const RangeMember which = findMember<rangeMembers>(member, RangeMember::unknown);
  auto body = [&]() -> Variant {
    switch (which) {
      case RangeMember::rows:
        requireRead(member, kind);
        return DispatchPtr(std::make_shared<RangeObject>(backend_, Items::rows));
      case RangeMember::columns:
        requireRead(member, kind);
        return DispatchPtr(std::make_shared<RangeObject>(backend_, Items::columns));
      case RangeMember::count:
        requireRead(member, kind);
        return count();
      case RangeMember::cells:
        requireRead(member, kind);
        return cells(args);
      case RangeMember::address:
        requireRead(member, kind);
        return backend_->address();
      case RangeMember::select:
        requireRead(member, kind);
        if (const std::string* refusal = backend_->refusal()) throw HostError(*refusal);
        if (!backend_->onActiveSheet()) throw HostError(texts::selectFailed(backend_->address()));
        backend_->select();
        return true;
      case RangeMember::numberFormat: {
        requirePut(member, kind);
        const std::string& code = putValue(member, args).asText();
        if (const std::string* refusal = backend_->refusal()) throw HostError(*refusal);
        backend_->setNumberFormat(code);
        return {};
      }
      case RangeMember::unknown:
        break;
    }
    unknownMember("Range", member);
  };
  // An unknown name takes this path too and fails inside the body. The body captures locals by
  // reference, so a backend's call() must run it before returning and not keep it.
  return backend_->call(which, args, MemberBody(body));
}

}  // namespace orlenta::host::automation
