// orlenta-convert IN OUT.xlsx: opens a workbook file (CSV, XLSX or ODS) and saves it as XLSX.
#include <exception>
#include <iostream>

#include "sheet/io/workbook_file.hpp"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: orlenta-convert IN OUT.xlsx\n";
    return 2;
  }
  try {
    const orlenta::sheet::Workbook workbook = orlenta::sheet::openWorkbook(argv[1]);
    orlenta::sheet::saveWorkbookXlsx(workbook, argv[2]);
  } catch (const std::exception& error) {
    std::cerr << "orlenta-convert: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
