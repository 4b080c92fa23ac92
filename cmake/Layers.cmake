# How a library declares itself, and what it lets others see.
#
# Each folder that holds a CMakeLists.txt is a unit of visibility: its headers (those of its
# sub-folders without a CMakeLists.txt of their own included) are linked into one include tree,
# ${ORLENTA_INCLUDE_ROOT}/<folder>/, so that "numeric/arrays.hpp" resolves for a target exactly
# when it links a library of numeric/. No target puts the repository root on anybody's include
# path: a header of a folder a target does not link is not found, and the build fails. What a
# target may include is therefore what it may link, and that is checked.
#
# Every library and executable declares a layer (its ORLENTA_LAYER property); ORLENTA_LAYER_RULES
# below says what each layer may link, and the CTest "layering" (cmake/check_layers.cmake) checks
# every target's direct link dependencies against it. The layers and their folders:
#   core           numeric/ toolkit/text/ indicators/ transform/ arima/ chart/model/
#                                                   standard library only
#   host           host/                            the automation seam the add-in calls through
#                  host/automation/                 the hosts' automation objects over backends
#   sheet          sheet/ sheet/io/                 the workbook model, its files, the embedded host
#   app            app/ app/pictures/               the add-in's behaviour, no Qt
#   toolkit        toolkit/ui/ chart/widget/ chart/render/
#                                                   Qt: messages, the chart widget, chart pictures
#   ui             app/ui/                          the add-in's windows and dialogs (Qt)
#   addin          addin/                           liborlenta.so: entry points, session, Start
#   loader         host/loader/                     the host programs' side of loading the add-in
#   sheet-program  sheet-program/                   orlenta-sheet, the Qt program over the workbook
#   calc           calc/                            the automation objects over Calc (UNO)
#   calc-program   calc/launcher/                   orlenta-calc
#   cli            cli/ (libraries)                 the batch tool's parts
#   batch          cli/ (orlenta-batch)             the batch tool
#   python         python/                          the Python package's extension (the batch tool's libraries; no Qt)
#   test-support   host/testing/                    fakes and fixtures, linked by tests alone
#   test           tests/ bench/ fuzz/              test, benchmark and fuzz programs
# The rules are closed under linking (as to layers and Qt, and checked so): a layer reaches,
# through what it may link, no layer it may not link itself. So the add-in and its windows never
# reach the workbook model (the add-in calls it late-bound, through host/), a host program never
# links the add-in (it loads it by dlopen), and nothing but tests and test support links test
# code. One named exception: the executable
# orlenta-batch links orlenta_pictures_render (chart/render/, toolkit) to draw --plot; the batch
# tool's libraries do not.
#
# One copy per process. A host program (orlenta-sheet, orlenta-calc) and the add-in
# (liborlenta.so) run in one process, and the add-in is loaded with dlopen. What both of them
# use across the seam is a shared library, so there is one copy of its code, its type
# information and its state:
#   orlenta_rot   the running-object table (process-wide state);
#   orlenta_host  Variant, Dispatch and HostError: the host's objects are called through its
#                 vtables from the add-in, and HostError is thrown on one side and caught on
#                 the other;
#   orlenta_ui    the process's message service (toolkit/ui/).
# The workbook model (orlenta_workbook, orlenta_workbook_io, orlenta_embedded_host) is the host
# programs' alone: the add-in reaches it only by late-bound calls and never links it. So are the
# automation objects every host answers with (orlenta_host_automation, static, host layer): the
# embedded workbook (orlenta_workbook) and the Calc bridge (orlenta_calc_bridge) link it, so the
# host program holds its one copy, and the add-in, which calls those objects through Dispatch
# alone, never links it. The core
# libraries and the text services hold no mutable static state and none of their exceptions
# crosses the seam (Start and the hooks are extern "C" and catch everything), so the host program
# and the add-in may each link their own static copy; the add-in is to keep its copies to itself
# (link it with -Wl,--exclude-libs,ALL). The batch tool is host and add-in in one executable.

# What each layer may link: "layer: entries", an entry being a layer, a target named alone, Qt
# (any Qt6:: library), an outside library by name, * (any outside library but Qt) or any.
set(ORLENTA_LAYER_RULES
  "core: core Threads::Threads"
  "host: core host Threads::Threads"
  "sheet: core host sheet *"
  "app: core host app"
  "toolkit: core toolkit Qt"
  "ui: core host app toolkit ui Qt"
  "addin: core host app toolkit ui addin Qt"
  "loader: core host toolkit loader Qt ${CMAKE_DL_LIBS}"
  "sheet-program: core host sheet toolkit loader sheet-program Qt"
  "calc: core host sheet calc *"
  "calc-program: core host sheet toolkit loader calc calc-program Qt"
  "cli: core host sheet app cli nlohmann_json::nlohmann_json"
  "batch: core host sheet app cli orlenta_pictures_render nlohmann_json::nlohmann_json"
  "python: core host sheet app cli Python3::Module pybind11::headers pybind11::module"
  "test-support: core host sheet app toolkit ui addin loader sheet-program calc calc-program cli
                 test-support Qt *"
  "test: any")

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

# A library of the given layer: orlenta_library(name LAYER layer [SHARED] [QT] SOURCES...).
# It sees its own folder's headers and exports them to whoever links it; QT turns moc on.
function(orlenta_library name)
  cmake_parse_arguments(L "SHARED;QT" "LAYER" "SOURCES" ${ARGN})
  if(L_SHARED)
    add_library(${name} SHARED ${L_SOURCES})
  else()
    add_library(${name} STATIC ${L_SOURCES})
  endif()
  orlenta_warnings(${name})
  orlenta_folder_includes(includes)
  target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${includes}>)
  set_target_properties(${name} PROPERTIES ORLENTA_LAYER ${L_LAYER})
  if(L_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  endif()
endfunction()

# An executable of a folder: orlenta_executable(name LAYER layer sources...). It sees the
# folder's headers, and what it links.
function(orlenta_executable name)
  cmake_parse_arguments(E "" "LAYER" "" ${ARGN})
  add_executable(${name} ${E_UNPARSED_ARGUMENTS})
  orlenta_warnings(${name})
  orlenta_folder_includes(includes)
  target_include_directories(${name} PRIVATE ${includes})
  set_target_properties(${name} PROPERTIES ORLENTA_LAYER "${E_LAYER}")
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

# toolkit: Qt widgets and services of no program in particular (moc on).
function(orlenta_toolkit_library name)
  orlenta_library(${name} LAYER toolkit QT ${ARGN})
endfunction()

# ui: the add-in's windows and dialogs on Qt (moc on).
function(orlenta_ui_library name)
  orlenta_library(${name} LAYER ui QT ${ARGN})
endfunction()

# cli: the batch tool's parts.
function(orlenta_cli_library name)
  orlenta_library(${name} LAYER cli ${ARGN})
endfunction()

# Test support (fakes and fixtures): built only with the tests, linked only by tests.
function(orlenta_test_support_library name)
  orlenta_library(${name} LAYER test-support ${ARGN})
endfunction()

# Gives the layer to every target defined in a folder and below it that declares none (tests/,
# bench/ and fuzz/ declare theirs so).
function(orlenta_default_layer dir layer)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(declared ${target} ORLENTA_LAYER)
    if(NOT type STREQUAL "UTILITY" AND NOT declared)
      set_target_properties(${target} PROPERTIES ORLENTA_LAYER ${layer})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    orlenta_default_layer(${subdir} ${layer})
  endforeach()
endfunction()

# The targets of a folder and below it, but for utility targets (custom commands, moc).
function(_orlenta_targets_below dir out)
  set(found "")
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "UTILITY")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    _orlenta_targets_below(${subdir} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# What a target links directly: the project's targets by name, outside libraries as written.
function(_orlenta_direct_links target out)
  get_target_property(type ${target} TYPE)
  set(items "")
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(linked ${target} LINK_LIBRARIES)
    if(linked)
      list(APPEND items ${linked})
    endif()
  endif()
  get_target_property(passed ${target} INTERFACE_LINK_LIBRARIES)
  if(passed)
    list(APPEND items ${passed})
  endif()
  set(links "")
  foreach(item IN LISTS items)
    # Links written in another folder are marked ::@(folder); a static library's private
    # links are passed on as $<LINK_ONLY:...>.
    if(item MATCHES "^::@")
      continue()
    endif()
    string(REGEX REPLACE "^\\$<(LINK_ONLY|BUILD_INTERFACE):(.*)>$" "\\2" item "${item}")
    string(REGEX REPLACE "::@\\(.*\\)$" "" item "${item}")
    if(item STREQUAL "" OR item MATCHES "^\\$<INSTALL_INTERFACE:" OR item MATCHES "^-")
      continue()
    endif()
    if(TARGET ${item})
      get_target_property(aliased ${item} ALIASED_TARGET)
      if(aliased)
        set(item ${aliased})
      endif()
    endif()
    list(APPEND links ${item})
  endforeach()
  list(REMOVE_DUPLICATES links)
  set(${out} ${links} PARENT_SCOPE)
endfunction()

# Writes the layer table of the whole build for cmake/check_layers.cmake: the rules, and for
# each target its layer, its folder and its direct links. Called once every target is defined.
function(orlenta_write_layer_table file)
  _orlenta_targets_below(${PROJECT_SOURCE_DIR} targets)
  set(text "# Written by cmake/Layers.cmake at configure time.\n")
  string(APPEND text "set(ORLENTA_LAYER_RULES \"${ORLENTA_LAYER_RULES}\")\n")
  set(project_targets "")
  foreach(target IN LISTS targets)
    get_target_property(imported ${target} IMPORTED)
    if(imported)
      continue()
    endif()
    list(APPEND project_targets ${target})
    get_target_property(layer ${target} ORLENTA_LAYER)
    if(NOT layer)
      set(layer "")
    endif()
    get_target_property(dir ${target} SOURCE_DIR)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${dir})
    _orlenta_direct_links(${target} links)
    string(APPEND text "set(ORLENTA_LAYER_OF_${target} \"${layer}\")\n")
    string(APPEND text "set(ORLENTA_FOLDER_OF_${target} \"${folder}/\")\n")
    string(APPEND text "set(ORLENTA_LINKS_OF_${target} \"${links}\")\n")
  endforeach()
  string(APPEND text "set(ORLENTA_TARGETS \"${project_targets}\")\n")
  file(CONFIGURE OUTPUT ${file} CONTENT "${text}" @ONLY)
endfunction()
