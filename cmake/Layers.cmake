# How a library declares itself, and what it lets others see.
#
# Each folder that holds a CMakeLists.txt is a unit of visibility: its headers (those of its
# sub-folders without a CMakeLists.txt of their own included) are linked into one include tree,
# ${ORLENTA_INCLUDE_ROOT}/<folder>/, so that "numeric/arrays.hpp" resolves for a target exactly
# when it links a library of numeric/. No target puts the repository root on anybody's include
# path: a header of a folder a target does not link is not found, and the build fails.
#
# The layers, lowest first (a layer links only layers below it):
#   core   numeric/ indicators/ transform/ arima/ toolkit/text/   standard library only
#   host   host/                                                   the automation seam
#          host/automation/                                        the hosts' automation objects over backends
#   sheet  sheet/ sheet/io/                                        the workbook model, its files, the embedded host
#   app    app/ (outside app/ui/)                                  the add-in's behaviour, no Qt
#   ui     toolkit/ chart/ app/ui/ and the host program's windows  Qt
#   cli    cli/                                                    the batch tool
# tests/check_layering.cmake (CTest "layering") checks the includes of the core folders and of
# app/ against this table.
#
# One copy per process. The host program (orlenta-sheet) and the add-in (liborlenta.so) run in
# one process, and the add-in is loaded with dlopen. What both of them use across the seam is a
# shared library, so there is one copy of its code, its type information and its state:
#   orlenta_rot   the running-object table (process-wide state);
#   orlenta_host  Variant, Dispatch and HostError: the host's objects are called through its
#                 vtables from the add-in, and HostError is thrown on one side and caught on
#                 the other.
# The workbook model (orlenta_workbook, orlenta_workbook_io, orlenta_embedded_host) is the host
# program's alone: the add-in reaches it only by late-bound calls and never links it. So are the
# automation objects every host answers with (orlenta_host_automation, static, host layer): the
# embedded workbook (orlenta_workbook) and the Calc bridge (orlenta_calc_bridge) link it, so the
# host program holds its one copy, and the add-in, which calls those objects through Dispatch
# alone, never links it. The core
# libraries and the text services hold no mutable static state and none of their exceptions
# crosses the seam (Start and the hooks are extern "C" and catch everything), so the host program
# and the add-in may each link their own static copy; the add-in is to keep its copies to itself
# (link it with -Wl,--exclude-libs,ALL). The batch tool is host and add-in in one executable.

set(ORLENTA_INCLUDE_ROOT ${PROJECT_BINARY_DIR}/include)

# The include tree of the current folder: links to its headers, refreshed at every configure
# (a header added or removed makes the build configure again).
function(orlenta_folder_includes out)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" tree ${folder})
  set(root ${ORLENTA_INCLUDE_ROOT}/${tree})
  get_property(done GLOBAL PROPERTY ORLENTA_TREE_${tree})
  if(NOT done)
    set_property(GLOBAL PROPERTY ORLENTA_TREE_${tree} TRUE)
    file(REMOVE_RECURSE ${root})
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
         ${CMAKE_CURRENT_SOURCE_DIR}/*.hpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    foreach(header IN LISTS headers)
      # A sub-folder with a CMakeLists.txt of its own is another unit.
      get_filename_component(dir ${header} DIRECTORY)
      set(own FALSE)
      while(dir)
        if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
          set(own TRUE)
        endif()
        get_filename_component(dir ${dir} DIRECTORY)
      endwhile()
      if(own)
        continue()
      endif()
      get_filename_component(dir ${root}/${folder}/${header} DIRECTORY)
      file(MAKE_DIRECTORY ${dir})
      file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${root}/${folder}/${header} SYMBOLIC)
    endforeach()
    file(MAKE_DIRECTORY ${root})
  endif()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# A library of the given layer: orlenta_library(name LAYER layer [SHARED] SOURCES...).
# It sees its own folder's headers and exports them to whoever links it.
function(orlenta_library name)
  cmake_parse_arguments(L "SHARED" "LAYER" "SOURCES" ${ARGN})
  if(L_SHARED)
    add_library(${name} SHARED ${L_SOURCES})
  else()
    add_library(${name} STATIC ${L_SOURCES})
  endif()
  orlenta_warnings(${name})
  orlenta_folder_includes(includes)
  target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${includes}>)
  set_target_properties(${name} PROPERTIES ORLENTA_LAYER ${L_LAYER})
endfunction()

# An executable of a folder: sees the folder's headers, and what it links.
function(orlenta_executable name)
  add_executable(${name} ${ARGN})
  orlenta_warnings(${name})
  orlenta_folder_includes(includes)
  target_include_directories(${name} PRIVATE ${includes})
endfunction()

# core: the computational code, standard library only (no Qt, host, sheet or app header).
function(orlenta_core_library name)
  orlenta_library(${name} LAYER core SOURCES ${ARGN})
endfunction()

# host: the automation seam; the standard library and the core's text services.
function(orlenta_host_library name)
  orlenta_library(${name} LAYER host ${ARGN})
endfunction()

# sheet: the embedded host's workbook model, files and automation objects (no Qt).
function(orlenta_sheet_library name)
  orlenta_library(${name} LAYER sheet ${ARGN})
endfunction()

# app: the add-in's behaviour shared by its windows and the batch tool (no Qt).
function(orlenta_app_library name)
  orlenta_library(${name} LAYER app ${ARGN})
endfunction()

# ui: windows and widgets on Qt (moc on).
function(orlenta_ui_library name)
  orlenta_library(${name} LAYER ui ${ARGN})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
endfunction()

# cli: the batch tool's parts.
function(orlenta_cli_library name)
  orlenta_library(${name} LAYER cli ${ARGN})
endfunction()

# Test support (fakes and fixtures): built only with the tests, linked only by tests.
function(orlenta_test_support_library name)
  orlenta_library(${name} LAYER test-support ${ARGN})
endfunction()
