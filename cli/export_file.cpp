// Saving the copy --export asked for, once more checked just before it is written.
#include "cli/command_context.hpp"
#include "cli/export_target.hpp"
#include "cli/range_selection.hpp"
#include "sheet/io/workbook_file.hpp"

namespace orlenta::cli {

void saveExport(CommandContext& c) {
  const std::string& target = *c.options.exportPath;
  if (auto problem = exportTargetProblem(c.options.file, target)) throw InputError(*problem);
  sheet::saveWorkbookXlsx(c.host->workbook(), target);
}

}  // namespace orlenta::cli
