# What `cmake --install` puts where, and the Debian package CPack makes of it
# (scripts/package.sh: build/orlenta_<version>_amd64.deb).
#
#   bin/                                 orlenta-sheet, orlenta-batch, orlenta-calc
#   lib/<multiarch>/orlenta/             liborlenta.so (the add-in) and the shared libraries of
#                                        the programs, found through their RUNPATH ($ORIGIN-relative)
#   lib/python3/dist-packages/orlenta/   the Python module (when built), for Debian's python3
#   share/orlenta/samples/               the sample workbooks
#   share/doc/orlenta/                   README.md, copyright, changelog.gz
#   share/man/man1/                      the manual pages, made from each program's --help
#   share/bash-completion/completions/   orlenta-batch, made from its option table
#   share/applications/, share/metainfo/, share/icons/hicolor/   the desktop integration
#
# Targets are named here, never their folders; the data files sit in packaging/.

set(ORLENTA_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(ORLENTA_BIN_DIR bin)
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(ORLENTA_PRIVATE_LIB_DIR lib/${CMAKE_LIBRARY_ARCHITECTURE}/orlenta)
else()
  set(ORLENTA_PRIVATE_LIB_DIR lib/orlenta)
endif()
set(ORLENTA_SHARE_DIR share/orlenta)
set(ORLENTA_DOC_DIR share/doc/orlenta)
set(ORLENTA_HOMEPAGE "https://orlenta.example.org/" CACHE STRING "The project's homepage, for the package")
set(ORLENTA_MAINTAINER "Orlenta developers <developers@orlenta.example.org>" CACHE STRING
    "The package's maintainer field")

# The programs, the add-in and the shared libraries they load, those of them this build has
# (orlenta-calc needs the office's SDK).
set(orlenta_programs "")
foreach(program orlenta-sheet orlenta-batch orlenta-calc)
  if(TARGET ${program})
    list(APPEND orlenta_programs ${program})
  endif()
endforeach()
set(orlenta_shared_libraries orlenta_addin orlenta_host orlenta_rot orlenta_ui)

# The host programs find the add-in beside them (the build tree) or in the private folder.
file(RELATIVE_PATH orlenta_addin_from_programs /${ORLENTA_BIN_DIR} /${ORLENTA_PRIVATE_LIB_DIR})
target_compile_definitions(orlenta_addin_loader PRIVATE ORLENTA_ADDIN_FOLDER="${orlenta_addin_from_programs}")

# Installed, each binary finds the private libraries through its RUNPATH; in the build tree
# CMake's own build RPATH holds.
set_target_properties(${orlenta_programs} PROPERTIES INSTALL_RPATH "$ORIGIN/${orlenta_addin_from_programs}")
set_target_properties(${orlenta_shared_libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")
foreach(target IN LISTS orlenta_programs orlenta_shared_libraries)
  # RUNPATH (not RPATH): LD_LIBRARY_PATH still comes first, as users expect. Symbols bound at
  # load time, so the relocations can be read-only.
  target_link_options(${target} PRIVATE -Wl,--enable-new-dtags -Wl,-z,relro,-z,now)
endforeach()

install(TARGETS ${orlenta_programs} RUNTIME DESTINATION ${ORLENTA_BIN_DIR})
install(TARGETS ${orlenta_shared_libraries} LIBRARY DESTINATION ${ORLENTA_PRIVATE_LIB_DIR} NAMELINK_SKIP)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/samples/ DESTINATION ${ORLENTA_SHARE_DIR}/samples PATTERN README.md EXCLUDE)

# The Python package, where Debian's python3 finds it; its extension finds the private libraries
# through its RUNPATH.
if(TARGET _orlenta)
  set(ORLENTA_PYTHON_DIR lib/python3/dist-packages/orlenta)
  file(RELATIVE_PATH orlenta_libraries_from_python /${ORLENTA_PYTHON_DIR} /${ORLENTA_PRIVATE_LIB_DIR})
  set_target_properties(_orlenta PROPERTIES INSTALL_RPATH "$ORIGIN/${orlenta_libraries_from_python}")
  target_link_options(_orlenta PRIVATE -Wl,--enable-new-dtags -Wl,-z,relro,-z,now)
  install(TARGETS _orlenta LIBRARY DESTINATION ${ORLENTA_PYTHON_DIR})
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/python/orlenta/ DESTINATION ${ORLENTA_PYTHON_DIR}
          FILES_MATCHING PATTERN "*.py" PATTERN "*.pyi" PATTERN "py.typed")
endif()
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${ORLENTA_PACKAGING_DIR}/copyright DESTINATION ${ORLENTA_DOC_DIR})

# The Debian changelog of a native package: its newest entry is this version.
file(STRINGS ${ORLENTA_PACKAGING_DIR}/changelog orlenta_changelog_top LIMIT_COUNT 1)
if(NOT orlenta_changelog_top MATCHES "^orlenta \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog has no entry for version ${PROJECT_VERSION} at its top")
endif()
# The Debian changelog of a native package, compressed as policy asks (gzip -9n: reproducible).
set(orlenta_changelog ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${orlenta_changelog}
  COMMAND gzip -9nc ${ORLENTA_PACKAGING_DIR}/changelog > ${orlenta_changelog}
  DEPENDS ${ORLENTA_PACKAGING_DIR}/changelog VERBATIM)
set(orlenta_generated ${orlenta_changelog})
install(FILES ${orlenta_changelog} DESTINATION ${ORLENTA_DOC_DIR})
if(TARGET orlenta-calc)
  install(FILES ${ORLENTA_PACKAGING_DIR}/lintian-overrides DESTINATION share/lintian/overrides RENAME orlenta)
endif()

# Manual pages from the programs' own --help, and orlenta-batch's completion from its option
# table: made at every build, so they cannot drift from the programs. They run the built
# programs, which sanitizer builds leave to the tests.
if(NOT ORLENTA_SANITIZE)
  set(orlenta_summary_orlenta-sheet "spreadsheet window hosting the Orlenta add-in")
  set(orlenta_summary_orlenta-batch "run Orlenta's analyses on a range of a workbook file")
  set(orlenta_summary_orlenta-calc "Orlenta inside LibreOffice Calc")
  foreach(program IN LISTS orlenta_programs)
    set(page ${PROJECT_BINARY_DIR}/packaging/${program}.1)
    set(compressed ${page}.gz)
    set(with_commands OFF)
    if(program STREQUAL "orlenta-batch")
      set(with_commands ON)
    endif()
    add_custom_command(OUTPUT ${compressed}
      COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}> -DNAME=${program}
              "-DSUMMARY=${orlenta_summary_${program}}" -DVERSION=${PROJECT_VERSION} -DOUT=${page}
              -DWITH_COMMANDS=${with_commands} -P ${ORLENTA_PACKAGING_DIR}/man_page.cmake
      COMMAND gzip -9nf ${page}
      DEPENDS ${program} ${ORLENTA_PACKAGING_DIR}/man_page.cmake VERBATIM)
    list(APPEND orlenta_generated ${compressed})
    install(FILES ${compressed} DESTINATION share/man/man1)
  endforeach()

  add_executable(orlenta-batch-completion ${ORLENTA_PACKAGING_DIR}/bash_completion.cpp)
  orlenta_warnings(orlenta-batch-completion)
  # A build-time tool of the batch tool: it prints the completion from the option table.
  set_target_properties(orlenta-batch-completion PROPERTIES ORLENTA_LAYER batch)
  target_link_libraries(orlenta-batch-completion PRIVATE orlenta_cli_core)
  set(completion ${PROJECT_BINARY_DIR}/packaging/orlenta-batch)
  add_custom_command(OUTPUT ${completion}
    COMMAND orlenta-batch-completion > ${completion}
    DEPENDS orlenta-batch-completion VERBATIM)
  list(APPEND orlenta_generated ${completion})
  install(FILES ${completion} DESTINATION share/bash-completion/completions)
endif()
add_custom_target(orlenta_package_files ALL DEPENDS ${orlenta_generated})

# Desktop integration: the entries, the AppStream metainfo and the icon (SVG and PNG sizes,
# rendered by packaging/icons/render.sh).
install(FILES ${ORLENTA_PACKAGING_DIR}/org.orlenta.sheet.desktop DESTINATION share/applications)
if(TARGET orlenta-calc)
  install(FILES ${ORLENTA_PACKAGING_DIR}/org.orlenta.calc.desktop DESTINATION share/applications)
endif()
install(FILES ${ORLENTA_PACKAGING_DIR}/org.orlenta.sheet.metainfo.xml DESTINATION share/metainfo)
install(FILES ${ORLENTA_PACKAGING_DIR}/icons/orlenta.svg DESTINATION share/icons/hicolor/scalable/apps)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${ORLENTA_PACKAGING_DIR}/icons/orlenta-${size}.png DESTINATION share/icons/hicolor/${size}x${size}/apps
          RENAME orlenta.png)
endforeach()

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orlenta)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Orlenta developers")
set(CPACK_PACKAGE_CONTACT ${ORLENTA_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "technical analysis and Box-Jenkins forecasts of spreadsheet series")
set(CPACK_PACKAGE_DESCRIPTION
    "Orlenta charts a range of a spreadsheet, overlays moving averages, RSI and
MACD with a back-tested profit and exhaustive parameter searches, transforms
the series and runs a Box-Jenkins analysis: identification, seasonal ARIMA
estimation and model selection, and forecasts with 95 % bounds. Results go
back to a new worksheet.
.
The package holds the desktop program orlenta-sheet (CSV, XLSX and ODS
files), the batch tool orlenta-batch for scripts, and orlenta-calc, which
brings Orlenta into LibreOffice Calc.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ORLENTA_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# dpkg-shlibdeps runs in the package's root.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS usr/${ORLENTA_PRIVATE_LIB_DIR})
if(TARGET orlenta-calc)
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libreoffice-calc | libreoffice-calc-nogui, python3, python3-numpy")
  # The Python module's optional companions: DataFrames and runs on a Dask cluster.
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS "python3-pandas, python3-dask, python3-distributed")
endif()
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
include(CPack)
