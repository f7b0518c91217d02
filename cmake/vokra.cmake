# vokra_library(<name> [DEPS <targets>...] [PRIVATE_DEPS ...])
#   One library per component directory: sources from src/, public headers
#   from include/. Sources are globbed so that components grow without
#   touching their CMakeLists.
function(vokra_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
                                       PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# vokra_test_support(<name> [DEPS <targets>...])
#   Helpers a component offers to the tests of the components above it
#   (fixtures, sample data): headers under testing/include/, reached through
#   the interface target <name>. No test reaches into another's tests/.
function(vokra_test_support name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_library(${name} INTERFACE)
  target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/testing/include)
  target_link_libraries(${name} INTERFACE ${ARG_DEPS})
endfunction()

# vokra_tests(<component> [DEPS <targets>...])
#   One GoogleTest binary per component from tests/*.cpp, registered with
#   CTest under the prefix "<component>." so that `ctest -R '^<component>\.'`
#   runs one component. Its tests carry the CTest label "broker" when the
#   binary starts a private broker, else "process" when it starts programs,
#   else "unit", so that `ctest -L unit` runs the fast tier alone.
function(vokra_tests component)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT sources)
    return()
  endif()
  file(GLOB_RECURSE test_headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.hpp)
  # One label per binary (the heaviest need): broker, then process, then unit.
  set(label unit)
  foreach(file IN LISTS sources test_headers)
    file(READ ${file} text)
    if(text MATCHES "testing::Broker|testing/broker\\.hpp")
      set(label broker)
      break()
    elseif(text MATCHES "ChildProcess|_BINARY|execv|popen")
      set(label process)
    endif()
  endforeach()
  set(target ${component}-tests)
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${target} TEST_PREFIX "${component}." DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "VOKRA_TEST_BINARY_DIR=${CMAKE_BINARY_DIR}" LABELS ${label})
endfunction()
