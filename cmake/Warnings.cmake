# Warning flags every project target gets.
function(orlenta_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
endfunction()

# A core library: standard library only, warnings on, headers found from the repository root.
function(orlenta_core_library name)
  add_library(${name} STATIC ${ARGN})
  orlenta_warnings(${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()
