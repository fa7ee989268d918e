# Every header compiles on its own: one generated translation unit per header
# includes that header and nothing else. In a unity build a header that leans
# on what an earlier file of its batch included still compiles; here it fails,
# and the compiler's "In file included from" line names it.
#
# The units are only parsed and checked, never compiled to code
# (check-compile.sh), without sanitizers or debug information, and ccache
# keeps the result. With VANTELO_CHECK_SYSTEM_PCH (the test command's
# choice) a precompiled header of system headers only (check-pch/) stands
# before each unit: a header that leans on another project header still
# fails, one that forgot a standard or Qt include does not. Without it each
# unit parses everything it includes itself.
#
# vantelo_add_header_check(<target> ROOT <dir> HEADERS <header>... [LINK <target>...] [PCH <target>])
#   ROOT     the folder the headers are included from ("ui/x/Y.h" for ROOT/ui/x/Y.h)
#   HEADERS  absolute paths of the headers to check
#   LINK     targets whose include folders and definitions the headers need
#   PCH      a target of vantelo_add_check_pch whose header stands before each unit
# The cheap flags of the checks: each unit compiled alone, without generated
# code, sanitizers or a precompiled header of the project's. The folder's
# options (sanitizers, warnings) are replaced, not added to; -g0 undoes the
# build type's -g. The compiler only checks the unit (check-compile.sh).
function(vantelo_use_check_flags target)
  set_target_properties(${target} PROPERTIES
    UNITY_BUILD OFF
    AUTOMOC OFF
    AUTOUIC OFF
    AUTORCC OFF
    DISABLE_PRECOMPILE_HEADERS ON
    POSITION_INDEPENDENT_CODE ON
    COMPILE_OPTIONS "-g0"
    CXX_COMPILER_LAUNCHER "sh;${VANTELO_CHECK_COMPILE}${CMAKE_CXX_COMPILER_LAUNCHER}")
endfunction()

set(VANTELO_CHECK_COMPILE "${CMAKE_CURRENT_LIST_DIR}/check-compile.sh")
if(CMAKE_CXX_COMPILER_LAUNCHER)
  string(PREPEND CMAKE_CXX_COMPILER_LAUNCHER ";")
endif()
set(VANTELO_CHECK_PCH_DIR "${CMAKE_CURRENT_LIST_DIR}/check-pch")

# A precompiled header of system headers only (<header>, relative to
# check-pch/ or absolute), built with the usage requirements of LINK, for the
# checks to use.
# vantelo_add_check_pch(<target> HEADER <header> [LINK <target>...])
function(vantelo_add_check_pch target)
  cmake_parse_arguments(PARSE_ARGV 1 PCH "" "HEADER" "LINK")
  cmake_path(ABSOLUTE_PATH PCH_HEADER BASE_DIRECTORY "${VANTELO_CHECK_PCH_DIR}")
  set(unit "${CMAKE_CURRENT_BINARY_DIR}/${target}.cpp")
  file(CONFIGURE OUTPUT "${unit}" CONTENT "// The precompiled header is the point.\n" @ONLY)
  add_library(${target} OBJECT "${unit}")
  foreach(library IN LISTS PCH_LINK)
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:${library},INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:${library},INTERFACE_COMPILE_DEFINITIONS>)
  endforeach()
  vantelo_use_check_flags(${target})
  # Without its files' times in it, the header is the same in every checkout
  # of the same folder, so ccache's results for its users stay valid.
  set_target_properties(${target} PROPERTIES DISABLE_PRECOMPILE_HEADERS OFF
    COMPILE_OPTIONS "-g0;SHELL:-Xclang -fno-pch-timestamp")
  target_precompile_headers(${target} PRIVATE "${PCH_HEADER}")
endfunction()

# <target>, a check, uses the precompiled header of <pch> (none when empty).
function(vantelo_use_check_pch target pch)
  if(pch)
    set_target_properties(${target} PROPERTIES DISABLE_PRECOMPILE_HEADERS OFF)
    target_precompile_headers(${target} REUSE_FROM ${pch})
  endif()
endfunction()

function(vantelo_add_header_check target)
  cmake_parse_arguments(PARSE_ARGV 1 CHECK "" "ROOT;PCH" "HEADERS;LINK")
  set(units "")
  foreach(header IN LISTS CHECK_HEADERS)
    file(RELATIVE_PATH relative "${CHECK_ROOT}" "${header}")
    set(unit "${CMAKE_CURRENT_BINARY_DIR}/${target}/${relative}.cpp")
    # Written only when it changes, so a new configure rebuilds nothing.
    file(CONFIGURE OUTPUT "${unit}" CONTENT "#include \"${relative}\"\n" @ONLY)
    list(APPEND units "${unit}")
  endforeach()
  add_library(${target} OBJECT ${units})
  target_include_directories(${target} PRIVATE "${CHECK_ROOT}")
  # The usage requirements of LINK without a link: the units need its
  # headers' folders, not its build, and need not wait for it.
  foreach(library IN LISTS CHECK_LINK)
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:${library},INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:${library},INTERFACE_COMPILE_DEFINITIONS>)
  endforeach()
  vantelo_use_check_flags(${target})
  vantelo_use_check_pch(${target} "${CHECK_PCH}")
endfunction()

# The project's own source files of <target> (not generated ones), absolute.
function(vantelo_source_files target out)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(units "")
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.cpp$")
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${source_dir}" NORMALIZE)
      if(source MATCHES "^${PROJECT_SOURCE_DIR}/" AND NOT source MATCHES "^${PROJECT_BINARY_DIR}/")
        list(APPEND units "${source}")
      endif()
    endif()
  endforeach()
  set(${out} "${units}" PARENT_SCOPE)
endfunction()

# Every source file of <target> compiles on its own, as it does in a build
# without unity files, with the same cheap flags as the header check.
# vantelo_add_source_check(<check target> FROM <target> [CHECKED <variable>] [PCH <target>])
#   CHECKED  receives the source files checked
#   PCH      as for vantelo_add_header_check
function(vantelo_add_source_check check)
  cmake_parse_arguments(PARSE_ARGV 1 CHECK "" "FROM;CHECKED;PCH" "")
  vantelo_source_files(${CHECK_FROM} units)
  if(CHECK_CHECKED)
    set(${CHECK_CHECKED} "${units}" PARENT_SCOPE)
  endif()
  add_library(${check} OBJECT ${units})
  # The unity batching (cmake/RelativeUnity.cmake) leaves out of the check the
  # files the build itself compiles with nothing before them.
  set_target_properties(${CHECK_FROM} PROPERTIES VANTELO_SOURCE_CHECK ${check})
  target_include_directories(${check} PRIVATE $<TARGET_PROPERTY:${CHECK_FROM},INCLUDE_DIRECTORIES>)
  target_compile_definitions(${check} PRIVATE $<TARGET_PROPERTY:${CHECK_FROM},COMPILE_DEFINITIONS>)
  get_target_property(automoc ${CHECK_FROM} AUTOMOC)
  if(automoc)
    # Sources that include their own "X.moc" find it in the target's moc output.
    get_target_property(binary_dir ${CHECK_FROM} BINARY_DIR)
    target_include_directories(${check} PRIVATE "${binary_dir}/${CHECK_FROM}_autogen/include")
    add_dependencies(${check} ${CHECK_FROM}_autogen)
  endif()
  vantelo_use_check_flags(${check})
  vantelo_use_check_pch(${check} "${CHECK_PCH}")
endfunction()

# The first header a source file includes, as a path under the project
# (empty when it includes none of the project's headers first).
function(vantelo_first_include source out)
  file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include" LIMIT_COUNT 1)
  set(${out} "" PARENT_SCOPE)
  if(lines MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
    cmake_path(GET source PARENT_PATH folder)
    foreach(base IN ITEMS "${folder}" "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/tests/support")
      if(EXISTS "${base}/${CMAKE_MATCH_1}")
        cmake_path(ABSOLUTE_PATH CMAKE_MATCH_1 BASE_DIRECTORY "${base}" NORMALIZE OUTPUT_VARIABLE header)
        set(${out} "${header}" PARENT_SCOPE)
        break()
      endif()
    endforeach()
  endif()
endfunction()

# The project's checks, called from tests/ once every target exists: each
# header of the application (against App) and of the test harness (against
# TestSupport) compiles on its own; each source file does too, either in the
# build itself (without unity files) or, with VANTELO_SOURCE_CHECK, in a check
# beside a unity build. A source file that includes a header first compiles
# that header on its own already, so the header check leaves such headers out.
# With VANTELO_CHECK_SYSTEM_PCH the checks use the precompiled system headers
# of check-pch/: app.h for the application's files, tests.h for the rest.
function(vantelo_check_project_headers)
  get_directory_property(targets BUILDSYSTEM_TARGETS)
  set(app_pch "")
  set(tests_pch "")
  if(VANTELO_CHECK_SYSTEM_PCH)
    set(app_pch CheckPchApp)
    set(tests_pch CheckPchTests)
    vantelo_add_check_pch(CheckPchApp HEADER app.h LINK App)
    vantelo_add_check_pch(CheckPchTests HEADER tests.h LINK TestSupport)
  endif()
  set(covered "")
  if(VANTELO_SOURCE_CHECK OR NOT CMAKE_UNITY_BUILD)
    foreach(target IN ITEMS App vantelo ${targets})
      get_target_property(type ${target} TYPE)
      if(NOT type MATCHES "EXECUTABLE|LIBRARY")
        continue()
      endif()
      get_target_property(unity ${target} UNITY_BUILD)
      if(unity)
        set(pch "${tests_pch}")
        if(target MATCHES "^(App|vantelo)$")
          set(pch "${app_pch}")
        endif()
        vantelo_add_source_check(SourceCheck_${target} FROM ${target} CHECKED units PCH "${pch}")
      else()
        vantelo_source_files(${target} units)
      endif()
      foreach(unit IN LISTS units)
        vantelo_first_include("${unit}" header)
        list(APPEND covered "${header}")
      endforeach()
    endforeach()
  endif()
  set(layers app core host library model playback server store ui)
  list(TRANSFORM layers APPEND "/*.h" OUTPUT_VARIABLE patterns)
  list(TRANSFORM patterns PREPEND "${PROJECT_SOURCE_DIR}/")
  file(GLOB_RECURSE app_headers CONFIGURE_DEPENDS ${patterns})
  file(GLOB_RECURSE support_headers CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/support/*.h")
  if(covered)
    list(REMOVE_ITEM app_headers ${covered})
    list(REMOVE_ITEM support_headers ${covered})
  endif()
  vantelo_add_header_check(HeaderCheck ROOT "${PROJECT_SOURCE_DIR}" HEADERS ${app_headers} LINK App
    PCH "${app_pch}")
  vantelo_add_header_check(HeaderCheckTestSupport ROOT "${PROJECT_SOURCE_DIR}"
    HEADERS ${support_headers} LINK TestSupport PCH "${tests_pch}")
  # A harness header may use what its test programs define (the path of the
  # real program, for one).
  foreach(target IN LISTS targets)
    if(target MATCHES "^test_")
      target_compile_definitions(HeaderCheckTestSupport PRIVATE $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
    endif()
  endforeach()
  # The checks build apart from the rest (the target CompileChecks), so the
  # test command times them as a phase of their own.
  get_directory_property(all_targets BUILDSYSTEM_TARGETS)
  set(checks "")
  foreach(target IN LISTS all_targets)
    if(target MATCHES "^(HeaderCheck|HeaderCheckTestSupport|SourceCheck_.*|CheckPch.*)$")
      list(APPEND checks ${target})
    endif()
  endforeach()
  set_target_properties(${checks} PROPERTIES EXCLUDE_FROM_ALL ON)
  add_custom_target(CompileChecks)
  add_dependencies(CompileChecks ${checks})
endfunction()
