# Unity files that include their sources by path relative to the source tree.
# CMake's own unity files include each source by absolute path, so the
# compiler cache never serves one checkout of the tree with objects built in
# another (a fresh clone, a second work tree): every path differs. These files
# read the same in every checkout, and with the cache's base folder at the
# checkout the compiler sees the same relative paths too.
#
# vantelo_relative_unity() runs once every target exists (deferred to the end
# of the top folder): each target with UNITY_BUILD on gets its sources of the
# source tree (and generated ones, relative to the build folder) in batches
# of CMAKE_UNITY_BUILD_BATCH_SIZE, and CMake's own unity files are switched
# off for it. Sources CMake would leave out of a unity build stay their own
# units, as do those that include their own moc output (the moc step finds
# those among the target's sources).

function(_vantelo_targets_under dir out)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    _vantelo_targets_under("${subdir}" more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} "${targets}" PARENT_SCOPE)
endfunction()

# Writes one unity file per batch of `sources` (paths relative to `base`,
# which is on the target's include path) and appends them to `out_units`.
function(_vantelo_write_batches target base sources out_units)
  get_target_property(binary_dir ${target} BINARY_DIR)
  get_target_property(batch_size ${target} UNITY_BUILD_BATCH_SIZE)
  if(NOT batch_size)
    set(batch_size 8)
  endif()
  set(written "${${out_units}}")
  set(content "")
  set(count 0)
  list(LENGTH sources total)
  set(index 0)
  foreach(path IN LISTS sources)
    cmake_path(RELATIVE_PATH path BASE_DIRECTORY "${base}" OUTPUT_VARIABLE relative)
    string(APPEND content "#include \"${relative}\"\n")
    math(EXPR count "${count} + 1")
    math(EXPR index "${index} + 1")
    if(count EQUAL batch_size OR index EQUAL total)
      list(LENGTH written number)
      set(unit "${binary_dir}/unity/${target}_${number}.cpp")
      # Rewritten only when the batch changes, so a new configure rebuilds nothing.
      file(CONFIGURE OUTPUT "${unit}" CONTENT "// Generated: a batch of ${target}'s sources.\n${content}" @ONLY)
      list(APPEND written "${unit}")
      set(content "")
      set(count 0)
    endif()
  endforeach()
  set(${out_units} "${written}" PARENT_SCOPE)
endfunction()

function(_vantelo_batch_target target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(batched "")
  set(from_tree "")
  set(from_build "")
  set(tree_sources "")
  set(sibling_headers "")
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.(cpp|cc|cxx)$" OR source MATCHES "^\\$<")
      continue()
    endif()
    get_source_file_property(skip "${source}" TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
    get_source_file_property(header_only "${source}" TARGET_DIRECTORY ${target} HEADER_FILE_ONLY)
    if(skip OR header_only)
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${source_dir}" NORMALIZE OUTPUT_VARIABLE path)
    cmake_path(IS_PREFIX PROJECT_BINARY_DIR "${path}" NORMALIZE in_build)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${path}" NORMALIZE in_tree)
    if(in_build)
      # Generated (the QML cache): it need not exist yet, and includes no moc output.
      list(APPEND from_build "${path}")
    elseif(in_tree)
      file(STRINGS "${path}" own_moc REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*\\.moc[\">]")
      if(own_moc)
        continue()
      endif()
      list(APPEND from_tree "${path}")
      list(APPEND tree_sources "${source}")
      # The moc step looks for a source's header beside it: keep the header
      # among the sources when the source itself leaves them.
      cmake_path(REPLACE_EXTENSION path LAST_ONLY ".h" OUTPUT_VARIABLE header)
      if(EXISTS "${header}")
        list(APPEND sibling_headers "${header}")
      endif()
    else()
      continue()
    endif()
    list(APPEND batched "${source}")
  endforeach()
  if(NOT batched)
    set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
    return()
  endif()

  set(units "")
  _vantelo_write_batches(${target} "${PROJECT_SOURCE_DIR}" "${from_tree}" units)
  _vantelo_write_batches(${target} "${PROJECT_BINARY_DIR}" "${from_build}" units)
  # The originals of the tree leave the target's sources (the source and
  # header checks, which read them, ran before this); the batches take their
  # place.
  set(remaining "${sources}")
  if(tree_sources)
    list(REMOVE_ITEM remaining ${tree_sources})
  endif()
  list(APPEND remaining ${sibling_headers})
  # Generated sources stay, compiled only through their batch, so that the
  # build still makes them before the batch that includes them.
  if(from_build)
    set_source_files_properties(${from_build} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
  endif()
  set_target_properties(${target} PROPERTIES SOURCES "${remaining};${units}" UNITY_BUILD OFF)
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}")
  if(from_build)
    target_include_directories(${target} PRIVATE "${PROJECT_BINARY_DIR}")
  endif()
endfunction()

function(vantelo_relative_unity)
  _vantelo_targets_under("${PROJECT_SOURCE_DIR}" targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(unity ${target} UNITY_BUILD)
    if(unity)
      _vantelo_batch_target(${target})
    endif()
  endforeach()
endfunction()
