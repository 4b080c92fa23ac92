// Writes the bash completion of orlenta-batch from the tool's own table of commands and options:
//   orlenta-batch-completion > orlenta-batch
#include <iostream>
#include <string>

#include "cli/options.hpp"

namespace {

using orlenta::cli::allCommands;
using orlenta::cli::commandName;
using orlenta::cli::optionsOf;

std::string joined(const std::string& separator, bool valuesOnly, orlenta::cli::Command command) {
  std::string out;
  for (const auto& option : optionsOf(command)) {
    if (valuesOnly && !option.takesValue) continue;
    if (!out.empty()) out += separator;
    out += option.name;
  }
  return out;
}

}  // namespace

int main() {
  std::string commands;
  for (const auto command : allCommands()) {
    if (!commands.empty()) commands += ' ';
    commands += commandName(command);
  }
  std::cout << "# bash completion for orlenta-batch (generated from its option table)\n"
               "_orlenta_batch() {\n"
               "  local cur=${COMP_WORDS[COMP_CWORD]} prev=\"\" command=${COMP_WORDS[1]} options=\"\" valued=\"\"\n"
               "  [ \"$COMP_CWORD\" -gt 0 ] && prev=${COMP_WORDS[COMP_CWORD-1]}\n"
               "  if [ \"$COMP_CWORD\" -eq 1 ]; then\n"
               "    COMPREPLY=($(compgen -W \""
            << commands
            << " --help --version\" -- \"$cur\"))\n"
               "    return\n"
               "  fi\n"
               "  case $command in\n";
  for (const auto command : allCommands()) {
    std::cout << "    " << commandName(command) << ")\n"
              << "      options=\"" << joined(" ", false, command) << "\"\n"
              << "      valued=\" " << joined(" ", true, command) << " \" ;;\n";
  }
  std::cout << "    *) return ;;\n"
               "  esac\n"
               "  case $prev in\n"
               "    --plot|--export) COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n"
               "    --criterion) COMPREPLY=($(compgen -W \"aic bic\" -- \"$cur\")); return ;;\n"
               "  esac\n"
               "  if [[ $valued == *\" $prev \"* ]]; then return; fi\n"
               "  if [[ $cur == -* ]]; then\n"
               "    COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
               "  else\n"
               "    COMPREPLY=($(compgen -f -- \"$cur\"))\n"
               "  fi\n"
               "}\n"
               "complete -F _orlenta_batch -o filenames orlenta-batch\n";
  return 0;
}
