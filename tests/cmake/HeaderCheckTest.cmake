# Runs the header check on a small project of its own: first with every
# header complete (it builds), then with one header relying on an include it
# does not make (the build fails and names that header, and only that one).
# cmake -DMODULE=<HeaderCheck.cmake> -DWORK=<scratch folder> -DCXX=<compiler> -P HeaderCheckTest.cmake
foreach(var MODULE WORK CXX)
  if(NOT ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

set(src "${WORK}/src")
set(bin "${WORK}/build")
file(REMOVE_RECURSE "${WORK}")
file(WRITE "${src}/CMakeLists.txt" "cmake_minimum_required(VERSION 3.25)
project(HeaderCheckProbe LANGUAGES CXX)
include([==[${MODULE}]==])
file(GLOB headers \${PROJECT_SOURCE_DIR}/shelf/*.h)
vantelo_add_header_check(Probe ROOT \${PROJECT_SOURCE_DIR} HEADERS \${headers})
")
file(WRITE "${src}/shelf/Book.h" "#pragma once\nstruct Book { int pages = 0; };\n")
# Holds a Book by value, so it needs the whole type, not a declaration.
file(WRITE "${src}/shelf/Stack.h" "#pragma once\n#include \"shelf/Book.h\"\nstruct Stack { Book top; };\n")
file(WRITE "${src}/shelf/Shelf.h" "#pragma once\n#include \"shelf/Book.h\"\nstruct Shelf { Book books[3]; };\n")

function(build result output)
  execute_process(COMMAND "${CMAKE_COMMAND}" -S "${src}" -B "${bin}" -G Ninja "-DCMAKE_CXX_COMPILER=${CXX}"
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
