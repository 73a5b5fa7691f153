# Shared build helpers: every library and test of the project is declared through these, so
# warnings, sanitizers and registration linking are set in one place.

set(PAWTOWN_ROOT ${CMAKE_SOURCE_DIR})

# Headers nearly every file includes, precompiled once for all libraries and once for all
# tests: JSON and GLM alone cost each file more than a second to parse, and a copy of the
# precompiled header per target cost seconds of compiling and 200 MB of disk each.
set(PAWTOWN_PCH <nlohmann/json.hpp> <glm/glm.hpp> <glm/gtc/quaternion.hpp> <functional>
    <memory> <string> <vector> <map> <unordered_map> <algorithm>)
option(PAWTOWN_PCH_ON "Precompile the common headers" ON)

# Test programs link the project libraries as shared libraries (PAWTOWN_SHARED_TESTS): one copy
# of each library's code per build folder instead of one in each of some thirty test programs
# (gigabytes under the sanitizers, and most of their link time). The game program and the
# benchmarks link the same object files statically. Browser, phone and fuzz builds make no tests.
if(CMAKE_CROSSCOMPILING OR PAWTOWN_FUZZ)
  set(PAWTOWN_SHARED_TESTS OFF)
else()
  option(PAWTOWN_SHARED_TESTS "Link the tests against shared project libraries" ON)
endif()

function(pt_apply_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(PAWTOWN_SHARED_TESTS)
    # Every target alike, so that all share the precompiled headers (GCC refuses one made with
    # other code-model flags). Calls within a library may still be inlined: nothing replaces
    # our functions from outside.
    target_compile_options(${target} PRIVATE -fPIC -fno-semantic-interposition)
  endif()
  # SDL's flags add it to some targets; every target has it so that they all share one
  # precompiled header (it changes nothing for g++, which always defines _GNU_SOURCE).
  target_compile_definitions(${target} PRIVATE _REENTRANT)
  if(PAWTOWN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(PAWTOWN_UNITY)
    # In a batch every .cpp but the first is an included file, where GCC takes a class holding
    # a file-local type for a header's mistake.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
  if(PAWTOWN_FUZZ)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined
                                             -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(PAWTOWN_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                             -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    # Checked builds optimise for debugging only (-Og): it compiles as fast as -O0, but inlines
    # the small functions (a vector's operator[], iterators) that at -O0 cost every instrumented
    # loop a call, so the tests run three times faster; every access is still checked.
    target_compile_options(${target} PRIVATE -Og)
    # GCC's object-size warnings see the sanitizers' instrumentation as impossible sizes and
    # report inlined standard-library code that is fine; the plain build keeps them as errors.
    target_compile_options(${target} PRIVATE -Wno-stringop-overflow -Wno-array-bounds
                                             -Wno-stringop-overread -Wno-restrict)
  endif()
endfunction()

# pt_library(NAME DIR [DEPS ...] [SOURCES ...] [NO_SHARED]): an object library of every .cpp below
# DIR (or of SOURCES), with a shared twin for the tests unless NO_SHARED. Components register
# themselves from static initialisers, so programs must take every object file of the project
# libraries they use (see pt_link); the project libraries a library needs are recorded in its
# PT_DEPS property for that.
function(pt_library name dir)
  cmake_parse_arguments(ARG "NO_SHARED" "" "DEPS;PRIVATE_DEPS;SOURCES" ${ARGN})
  if(ARG_SOURCES)
    set(sources ${ARG_SOURCES})
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  endif()
  if(NOT sources)
    set(sources ${PAWTOWN_ROOT}/cmake/empty.cpp)
  endif()
  add_library(${name} OBJECT ${sources})
  target_include_directories(${name} PUBLIC ${PAWTOWN_ROOT})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  set(project_deps "")
  foreach(dep ${ARG_DEPS})
    if(dep MATCHES "^pt_")
      list(APPEND project_deps ${dep})
    endif()
  endforeach()
  set_target_properties(${name} PROPERTIES PT_DEPS "${project_deps}")
  pt_apply_options(${name})
  pt_use_pch(${name} pt_pch_library)
  if(PAWTOWN_SHARED_TESTS AND NOT ARG_NO_SHARED)
    pt_shared_twin(${name} ${project_deps})
  endif()
endfunction()

# pt_shared_twin(NAME DEPS...): NAME_shared, a shared library of NAME's object files for the
# tests. It needs the shared twins of the project libraries NAME uses, so that loading it loads
# them and runs their registrations first; consumers get NAME's include folders, definitions
# and outside libraries, but not its object files (CMake links those only where NAME is named
# directly).
function(pt_shared_twin name)
  add_library(${name}_shared SHARED)
  target_link_libraries(${name}_shared PUBLIC ${name})
  foreach(dep ${ARGN})
    target_link_libraries(${name}_shared PUBLIC ${dep}_shared)
  endforeach()
  pt_apply_options(${name}_shared)
  # Every symbol resolved at link time: a library missing from DEPS is a link error here, not
  # a crash in some test.
  target_link_options(${name}_shared PRIVATE LINKER:--no-undefined)
  set_target_properties(${name}_shared PROPERTIES OUTPUT_NAME ${name} LIBRARY_OUTPUT_DIRECTORY
                                                  ${CMAKE_BINARY_DIR}/lib)
endfunction()

# pt_use_pch(TARGET BASE [LIBS...]): TARGET reuses the precompiled header of BASE, an object
# library with the same options made on first use (LIBS give it the headers' include folders
# and definitions).
function(pt_use_pch target base)
  if(NOT PAWTOWN_PCH_ON)
    return()
  endif()
  if(NOT TARGET ${base})
    add_library(${base} OBJECT ${PAWTOWN_ROOT}/cmake/empty.cpp)
    pt_apply_options(${base})
    target_link_libraries(${base} PRIVATE nlohmann_json::nlohmann_json glm::glm ${ARGN})
    set(headers ${PAWTOWN_PCH})
    if(ARGN)
      list(APPEND headers <gtest/gtest.h> <gmock/gmock.h>)
    endif()
    target_precompile_headers(${base} PRIVATE ${headers})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${base})
endfunction()

# pt_group(NAME libs...): an interface library standing for several project libraries.
function(pt_group name)
  if(NOT TARGET ${name})
    add_library(${name} INTERFACE)
  endif()
  target_link_libraries(${name} INTERFACE ${ARGN})
  get_target_property(existing ${name} PT_DEPS)
  if(NOT existing)
    set(existing "")
  endif()
  list(APPEND existing ${ARGN})
  set_target_properties(${name} PROPERTIES PT_DEPS "${existing}")
  if(PAWTOWN_SHARED_TESTS)
    if(NOT TARGET ${name}_shared)
      add_library(${name}_shared INTERFACE)
    endif()
    foreach(lib ${ARGN})
      target_link_libraries(${name}_shared INTERFACE ${lib}_shared)
    endforeach()
  endif()
endfunction()

function(pt_collect_deps out)
  set(result ${${out}})
  foreach(lib ${ARGN})
    if(NOT lib IN_LIST result)
      list(APPEND result ${lib})
      if(TARGET ${lib})
        get_target_property(deps ${lib} PT_DEPS)
        if(deps)
          pt_collect_deps(result ${deps})
        endif()
      endif()
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# pt_link(TARGET libs...): links the project libraries and everything they need, each exactly
# once and directly, so every object file (and so every registration) is in the program.
# With SHARED (the tests), the shared twins of the libraries that have one are linked instead.
function(pt_link target)
  cmake_parse_arguments(ARG "SHARED" "" "" ${ARGN})
  set(project_libs "")
  foreach(dep ${ARG_UNPARSED_ARGUMENTS})
    if(dep MATCHES "^pt_")
      list(APPEND project_libs ${dep})
    else()
      target_link_libraries(${target} PRIVATE ${dep})
    endif()
  endforeach()
  set(closure "")
  pt_collect_deps(closure ${project_libs})
  if(ARG_SHARED AND PAWTOWN_SHARED_TESTS)
    foreach(lib ${closure})
      if(TARGET ${lib}_shared)
        target_link_libraries(${target} PRIVATE ${lib}_shared)
      else()
        target_link_libraries(${target} PRIVATE ${lib})
      endif()
    endforeach()
    # A library the program calls nothing of directly is loaded all the same, for its
    # registrations.
    target_link_options(${target} PRIVATE LINKER:--no-as-needed)
  else()
    target_link_libraries(${target} PRIVATE ${closure})
  endif()
endfunction()

# pt_test(NAME SOURCES ... LIBS ...): a GoogleTest program registered with CTest.
function(pt_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  pt_apply_options(${name})
  pt_link(${name} SHARED ${ARG_LIBS} pt_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE PAWTOWN_SOURCE_DIR="${PAWTOWN_ROOT}")
  pt_use_pch(${name} pt_pch_test GTest::gtest GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "PAWTOWN_ASSETS=${PAWTOWN_ROOT}/assets")
endfunction()
