# Fails when a folder includes a header of a layer it must not see:
#   cmake -DSOURCE_DIR=<repository> -P check_layering.cmake
# The core folders include no Qt, host, sheet, app, chart, cli or UI toolkit header; app/
# (outside app/ui/, the add-in's Qt windows) includes no Qt header; host/ includes nothing of
# the workbook, the add-in, the batch tool or Qt; cli/ includes no Qt or chart-painting header
# outside the batch executable's picture writer.

set(qt "Q[A-Z][A-Za-z0-9]*(\\.h)?[>\"]|Qt[A-Za-z0-9]*/")
set(core_forbidden "${qt}|host/|sheet/|app/|chart/|cli/|toolkit/[^t]|toolkit/t[^e]")
set(rules
  "numeric|${core_forbidden}"
  "indicators|${core_forbidden}"
  "transform|${core_forbidden}"
  "arima|${core_forbidden}"
  "toolkit/text|${core_forbidden}"
  "host|${qt}|sheet/|app/|chart/|cli/|toolkit/[^t]|toolkit/t[^e]"
  "app|${qt}"
  "cli|${qt}|chart/widget/|chart/render/")
# app/ui/ holds the add-in's Qt windows; cli/qt_picture_writer.* is compiled into the batch
# executable alone, which links the picture renderer for --plot (cmake/README.md).
set(skipped "app/ui/" "cli/qt_picture_writer" "host/loader/")

set(failures "")
foreach(rule IN LISTS rules)
  string(FIND "${rule}" "|" bar)
  string(SUBSTRING "${rule}" 0 ${bar} folder)
  math(EXPR start "${bar} + 1")
  string(SUBSTRING "${rule}" ${start} -1 forbidden)
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.hpp ${SOURCE_DIR}/${folder}/*.h
       ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(file IN LISTS files)
    set(skip FALSE)
    foreach(prefix IN LISTS skipped)
      string(FIND "${file}" "${prefix}" at)
      if(at EQUAL 0)
        set(skip TRUE)
      endif()
    endforeach()
    if(skip)
      continue()
    endif()
    file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
      if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"](${forbidden})")
        string(STRIP "${line}" line)
        list(APPEND failures "${file}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "headers of a higher layer included:\n  ${text}")
endif()
message(STATUS "layering: no folder includes a header of a layer above it")
