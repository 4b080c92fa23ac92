# Warning flags every project target gets; errors with ORLENTA_WERROR (CI).
function(orlenta_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(ORLENTA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
