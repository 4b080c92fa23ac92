# Writes a manual page from the help a program prints, so the page says what --help says:
#   cmake -DPROGRAM=path -DNAME=orlenta-batch -DSUMMARY="..." -DVERSION=x.y.z -DOUT=file.1
#         [-DWITH_COMMANDS=ON] -P man_page.cmake
# With WITH_COMMANDS, the commands listed under "Commands:" in the help get a section each with
# what "PROGRAM COMMAND --help" prints.

function(help_of out)
  execute_process(COMMAND ${PROGRAM} ${ARGN} --help OUTPUT_VARIABLE text RESULT_VARIABLE status
                  ENCODING UTF-8)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} ${ARGN} --help failed: ${status}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Text as roff lines shown as they stand: backslashes and minus signs escaped, no line read as a
# request.
function(as_roff out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  string(REGEX REPLACE "\n$" "" text "${text}")
  set(${out} ".nf\n${text}\n.fi\n" PARENT_SCOPE)
endfunction()

string(TOUPPER "${NAME}" title)
string(REPLACE "-" "\\-" name_roff "${NAME}")
string(REPLACE "-" "\\-" summary_roff "${SUMMARY}")
help_of(help)
as_roff(body "${help}")
string(CONCAT page ".TH \"${title}\" \"1\" \"\" \"Orlenta ${VERSION}\" \"User Commands\"\n"
       ".SH NAME\n${name_roff} \\- ${summary_roff}\n.SH DESCRIPTION\n${body}")

if(WITH_COMMANDS)
  # The command names: the first word of each line of the "Commands:" block.
  string(REGEX MATCH "Commands:\n([^\n]+\n)+" block "${help}")
  string(REGEX REPLACE "^Commands:\n" "" block "${block}")
  string(REGEX MATCHALL "(^|\n)  [a-z]+" commands "${block}")
  string(APPEND page ".SH COMMANDS\n")
  foreach(command IN LISTS commands)
    string(STRIP "${command}" command)
    help_of(command_help ${command})
    as_roff(command_body "${command_help}")
    string(APPEND page ".SS ${command}\n${command_body}")
  endforeach()
endif()

string(APPEND page ".SH SEE ALSO\n.BR orlenta\\-batch (1),\n.BR orlenta\\-sheet (1),\n.BR orlenta\\-calc (1);\nthe samples in /usr/share/orlenta/samples\n")
file(WRITE ${OUT} "${page}")
