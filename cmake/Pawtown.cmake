# Shared build helpers: every library and test of the project is declared through these, so
# warnings, sanitizers and registration linking are set in one place.

set(PAWTOWN_ROOT ${CMAKE_SOURCE_DIR})

function(pt_apply_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(PAWTOWN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(PAWTOWN_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                             -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# pt_library(NAME DIR [DEPS ...]): a static library of every .cpp below DIR. Components register
# themselves from static initialisers, so users link it whole (see pt_link).
function(pt_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  if(NOT sources)
    set(sources ${PAWTOWN_ROOT}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PAWTOWN_ROOT})
  set(whole "")
  foreach(dep ${ARG_DEPS})
    if(TARGET ${dep} AND dep MATCHES "^pt_")
      list(APPEND whole "$<LINK_LIBRARY:WHOLE_ARCHIVE,${dep}>")
    else()
      list(APPEND whole ${dep})
    endif()
  endforeach()
  target_link_libraries(${name} PUBLIC ${whole} PRIVATE ${ARG_PRIVATE_DEPS})
  pt_apply_options(${name})
endfunction()

# pt_link(TARGET libs...): links project libraries whole so static registrations are kept.
function(pt_link target)
  foreach(dep ${ARGN})
    if(dep MATCHES "^pt_")
      target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${dep}>")
    else()
      target_link_libraries(${target} PRIVATE ${dep})
    endif()
  endforeach()
endfunction()

# pt_test(NAME SOURCES ... LIBS ...): a GoogleTest program registered with CTest.
function(pt_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  pt_apply_options(${name})
  pt_link(${name} ${ARG_LIBS} pt_testsupport GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE PAWTOWN_SOURCE_DIR="${PAWTOWN_ROOT}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "PAWTOWN_ASSETS=${PAWTOWN_ROOT}/assets")
endfunction()
