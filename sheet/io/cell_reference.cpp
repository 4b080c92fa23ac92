#include "sheet/io/cell_reference.hpp"

namespace orlenta::sheet::io {

std::optional<ParsedReference> parseCellReference(std::string_view text) { return readCellReference(text, false); }

}  // namespace orlenta::sheet::io
