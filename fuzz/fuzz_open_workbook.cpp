// Opening a workbook from bytes (CSV, XLSX, ODS, the one-file ODS form): a problem is a clear
// error, never a fault; a workbook that opens saves, and the saved file opens again.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_input.hpp"
#include "sheet/io/format_problem.hpp"
#include "sheet/io/workbook_file.hpp"
#include "sheet/io/xlsx_writer.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orlenta::sheet;
  static const char* const names[] = {"data.csv", "book.xlsx", "book.ods", "notes.txt"};
  orlenta::fuzz::FuzzInput input(data, size);
  const std::string name = names[input.take<std::uint8_t>() % 4];
  const std::string bytes(input.rest());
  Workbook workbook;
  try {
    workbook = readWorkbookBytes(bytes, name);
  } catch (const io::FormatProblem&) {
    return 0;
  }
  std::string saved;
  try {
    saved = io::writeXlsx(workbook);
  } catch (const io::FormatProblem&) {
    return 0;  // a sheet name XLSX cannot hold is reported, not changed
  }
  try {
    (void)readWorkbookBytes(saved, "saved.xlsx");
  } catch (const io::FormatProblem&) {
    std::abort();  // a saved workbook always opens again
  }
  return 0;
}
