# Runs the header check on a small project of its own: first with every
# header complete (it builds), then with one header relying on an include it
# does not make (the build fails and names that header, and only that one),
# then the same with a precompiled header of system headers before each unit
# (the header missing a project include still fails; one missing a system
# include that the precompiled header holds passes, so it is in use), then
# the source check of a unity target batched as the project batches
# (RelativeUnity.cmake beside MODULE).
# cmake -DMODULE=<HeaderCheck.cmake> -DWORK=<scratch folder> -DCXX=<compiler> -P HeaderCheckTest.cmake
foreach(var MODULE WORK CXX)
  if(NOT ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

get_filename_component(unity_module "${MODULE}" DIRECTORY)
set(unity_module "${unity_module}/RelativeUnity.cmake")
set(src "${WORK}/src")
set(bin "${WORK}/build")
file(REMOVE_RECURSE "${WORK}")
file(WRITE "${src}/CMakeLists.txt" "cmake_minimum_required(VERSION 3.25)
project(HeaderCheckProbe LANGUAGES CXX)
include([==[${MODULE}]==])
set(CMAKE_CXX_STANDARD 20)
file(GLOB headers \${PROJECT_SOURCE_DIR}/shelf/*.h)
set(pch \"\")
if(PROBE_PCH)
  vantelo_add_check_pch(ProbePch HEADER \${PROJECT_SOURCE_DIR}/system.h)
  set(pch ProbePch)
endif()
vantelo_add_header_check(Probe ROOT \${PROJECT_SOURCE_DIR} HEADERS \${headers} PCH \"\${pch}\")
if(PROBE_SOURCES)
  include([==[${unity_module}]==])
  add_library(Shelves STATIC shelf/Stack.cpp shelf/Count.cpp shelf/Tally.cpp)
  set_target_properties(Shelves PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 2)
  target_include_directories(Shelves PUBLIC \${PROJECT_SOURCE_DIR})
  vantelo_add_source_check(ShelvesAlone FROM Shelves)
  cmake_language(DEFER CALL vantelo_relative_unity)
endif()
")
file(WRITE "${src}/system.h" "#pragma once\n#include <vector>\n")
file(WRITE "${src}/shelf/Book.h" "#pragma once\nstruct Book { int pages = 0; };\n")
# Holds a Book by value, so it needs the whole type, not a declaration.
file(WRITE "${src}/shelf/Stack.h" "#pragma once\n#include \"shelf/Book.h\"\nstruct Stack { Book top; };\n")
file(WRITE "${src}/shelf/Shelf.h" "#pragma once\n#include \"shelf/Book.h\"\nstruct Shelf { Book books[3]; };\n")

function(build result output)
  execute_process(COMMAND "${CMAKE_COMMAND}" -S "${src}" -B "${bin}" -G Ninja "-DCMAKE_CXX_COMPILER=${CXX}"
    "-DPROBE_PCH=${PROBE_PCH}" "-DPROBE_SOURCES=${PROBE_SOURCES}"
    RESULT_VARIABLE configured OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(NOT configured EQUAL 0)
    message(FATAL_ERROR "The probe project does not configure:\n${log}")
  endif()
  # Keeps going past the first failure, so a header reported wrongly shows too.
  execute_process(COMMAND "${CMAKE_COMMAND}" --build "${bin}" -- -k 0
    RESULT_VARIABLE built OUTPUT_VARIABLE log ERROR_VARIABLE log)
  set(${result} "${built}" PARENT_SCOPE)
  set(${output} "${log}" PARENT_SCOPE)
endfunction()

build(result log)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Headers that include what they use failed the check:\n${log}")
endif()

# Stack.h now compiles only where something included Book.h before it.
file(WRITE "${src}/shelf/Stack.h" "#pragma once\nstruct Stack { Book top; };\n")
build(result log)
if(result EQUAL 0)
  message(FATAL_ERROR "A header missing an include passed the check:\n${log}")
endif()
if(NOT log MATCHES "shelf/Stack\\.h")
  message(FATAL_ERROR "The failure does not name shelf/Stack.h:\n${log}")
endif()
if(log MATCHES "FAILED:[^\n]*shelf/(Book|Shelf)\\.h")
  message(FATAL_ERROR "A complete header was reported too:\n${log}")
endif()
message(STATUS "The header missing an include is named:\n${log}")

# With the system headers precompiled: Shelf.h now uses std::vector without
# including <vector>, which only the precompiled header supplies.
set(PROBE_PCH ON)
file(WRITE "${src}/shelf/Shelf.h" "#pragma once\n#include \"shelf/Book.h\"\nstruct Shelf { std::vector<Book> books; };\n")
build(result log)
if(result EQUAL 0)
  message(FATAL_ERROR "With precompiled system headers, a header missing a project include passed:\n${log}")
endif()
if(NOT log MATCHES "shelf/Stack\\.h")
  message(FATAL_ERROR "With precompiled system headers, the failure does not name shelf/Stack.h:\n${log}")
endif()
if(log MATCHES "FAILED:[^\n]*shelf/(Book|Shelf)\\.h")
  message(FATAL_ERROR "The precompiled system headers were not used:\n${log}")
endif()
message(STATUS "With precompiled system headers, the header missing a project include is named:\n${log}")

# Each source file of a unity target alone, in batches of two: Count.cpp
# uses Book without including it, which its unity file hides (Stack.cpp
# includes it first); the source check fails and names Count.cpp only. The
# first file of each batch (Stack.cpp, Tally.cpp) compiles alone in the
# unity build already and is left out of the check.
set(PROBE_PCH OFF)
set(PROBE_SOURCES ON)
file(WRITE "${src}/shelf/Stack.h" "#pragma once\n#include \"shelf/Book.h\"\nstruct Stack { Book top; };\n")
file(WRITE "${src}/shelf/Shelf.h" "#pragma once\n#include \"shelf/Book.h\"\nstruct Shelf { Book books[3]; };\n")
file(WRITE "${src}/shelf/Stack.cpp" "#include \"shelf/Stack.h\"\nint stackPages(const Stack& s) { return s.top.pages; }\n")
file(WRITE "${src}/shelf/Count.cpp" "int countPages(const Book& b) { return b.pages; }\n")
file(WRITE "${src}/shelf/Tally.cpp" "#include \"shelf/Shelf.h\"\nint tally(const Shelf& s) { return s.books[0].pages; }\n")
build(result log)
if(result EQUAL 0)
  message(FATAL_ERROR "A source file missing an include passed the source check:\n${log}")
endif()
if(NOT log MATCHES "FAILED:[^\n]*ShelvesAlone[^\n]*shelf/Count\\.cpp")
  message(FATAL_ERROR "The source check's failure does not name shelf/Count.cpp:\n${log}")
endif()
if(log MATCHES "FAILED:[^\n]*(Stack\\.cpp|Tally\\.cpp|unity)")
  message(FATAL_ERROR "A complete source file or a unity file was reported too:\n${log}")
endif()
if(log MATCHES "ShelvesAlone\\.dir/shelf/(Stack|Tally)\\.cpp")
  message(FATAL_ERROR "The first file of a batch was checked again:\n${log}")
endif()
if(NOT log MATCHES "Shelves\\.dir/unity/Shelves_1\\.cpp")
  message(FATAL_ERROR "The probe's sources were not batched in twos:\n${log}")
endif()
message(STATUS "The source file missing an include is named:\n${log}")
