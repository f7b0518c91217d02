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
    # Under VOKRA_UNITY (the test and CI trees) a component's files are
    # compiled eight to a unit: most of a file's compile is the headers it
    # shares with the others (a grammar language takes two fifths of the CPU
    # it takes file by file). So two files of one component never define the
    # same name at file scope.
    if(VOKRA_UNITY)
      set_property(TARGET ${name} PROPERTY UNITY_BUILD ON)
    endif()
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
  # Test-only, as the tests are: it may link the shared test support too.
  set_property(TARGET ${name} PROPERTY VOKRA_TESTS ON)
  target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/testing/include)
  target_link_libraries(${name} INTERFACE ${ARG_DEPS})
endfunction()

# vokra_share_pch(<target> <group> <headers>...)
#   Compiles <headers> once into a precompiled header for every target of
#   <group>: the group's first target builds it, the others reuse it. With
#   gcc only (VOKRA_PCH): a clang precompiled header records the times of
#   its headers and refuses a fresh clone's, so a shared compiler cache could
#   not serve it. Every target of a group must be compiled with the same
#   flags; gcc checks that (-Winvalid-pch, an error under VOKRA_WERROR).
function(vokra_share_pch target group)
  if(NOT VOKRA_PCH)
    return()
  endif()
  get_property(owner GLOBAL PROPERTY _vokra_pch_owner_${group})
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${target} PRIVATE ${ARGN})
    set_property(GLOBAL PROPERTY _vokra_pch_owner_${group} ${target})
  endif()
endfunction()

# vokra_optimise_for_tests(<targets>...)
#   In the unoptimised sanitizer tree (Debug, VOKRA_SANITIZE), compiles the
#   given targets at -O1: code the tests run for minutes (the grammar engine
#   under the generated number tables, the trainer of the tests' model) runs
#   about three times faster so, still instrumented, for some seconds more
#   compile. Other trees keep their flags.
function(vokra_optimise_for_tests)
  if(NOT (VOKRA_SANITIZE AND CMAKE_BUILD_TYPE STREQUAL "Debug"))
    return()
  endif()
  foreach(target IN LISTS ARGN)
    if(TARGET ${target})
      target_compile_options(${target} PRIVATE -O1)
    endif()
  endforeach()
endfunction()

# vokra_tests(<component> LABEL <label> [THREADS] [DEPS <targets>...])
#   One GoogleTest binary per component from tests/*.cpp, registered with
#   CTest under the prefix "<component>." so that `ctest -R '^<component>\.'`
#   runs one component. LABEL says what the binary needs beyond itself:
#   "broker" when it starts a private broker, "process" when it runs programs
#   (ours, or sox and espeak-ng), "unit" when it needs neither, so that
#   `ctest -L unit` runs the fast tier alone. THREADS puts the component in
#   the thread-sanitizer tier (scripts/test --thread): its code runs threads
#   or shares state between them. Its tests get the label "threads" and the
#   target thread-tier-tests builds its binary.
function(vokra_tests component)
  cmake_parse_arguments(ARG "THREADS" "LABEL" "DEPS" ${ARGN})
  if(NOT ARG_LABEL MATCHES "^(unit|process|broker)$")
    message(FATAL_ERROR "vokra_tests(${component}): LABEL must be unit, process or broker")
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(target ${component}-tests)
  add_executable(${target} ${sources})
  set_property(TARGET ${target} PROPERTY VOKRA_TESTS ON)
  # The fuzz tree runs no tests: its `all` is every library, program and
  # fuzz target.
  if(VOKRA_FUZZ)
    set_property(TARGET ${target} PROPERTY EXCLUDE_FROM_ALL ON)
  endif()
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Under VOKRA_UNITY the test files are compiled eight to a unit: the
  # framework's and the components' headers, most of a test file's compile
  # time, are parsed once a unit. So two test files of one binary never
  # define the same name at file scope: a helper both need lives in the
  # folder's <subject>_support.hpp.
  if(VOKRA_UNITY)
    set_property(TARGET ${target} PROPERTY UNITY_BUILD ON)
  endif()
  # No precompiled header here: one of GoogleTest's header and the standard
  # headers made every test's compile dearer, not cheaper (half as much CPU
  # again in the sanitizer tree, a third in Release), and the compiler cache
  # reads the whole 100 MB header again for every test it looks up.
  gtest_discover_tests(${target} TEST_PREFIX "${component}." DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "VOKRA_TEST_BINARY_DIR=${CMAKE_BINARY_DIR}" LABELS ${ARG_LABEL})
  if(ARG_THREADS)
    vokra_thread_tier(${target} ${ARG_LABEL})
  endif()
endfunction()

# vokra_thread_tier(<test target> <label> [TESTS <CTest names>...])
#   Puts tests of a vokra_tests binary in the thread-sanitizer tier: the
#   target thread-tier-tests builds the binary, and its tests (all of them, or
#   the ones named) get the label "threads" beside <label>, the binary's own.
#   The labels are set once GoogleTest has listed the tests, at CTest time
#   (a list of labels given to gtest_discover_tests would be split).
function(vokra_thread_tier target label)
  cmake_parse_arguments(ARG "" "" "TESTS" ${ARGN})
  if(NOT TARGET thread-tier-tests)
    add_custom_target(thread-tier-tests)
  endif()
  add_dependencies(thread-tier-tests ${target})
  if(ARG_TESTS)
    set(names "${ARG_TESTS}")
  else()
    set(names "\${${target}_TESTS}")
  endif()
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}-thread-tier.cmake)
  file(WRITE ${file} "foreach(test IN ITEMS ${names})\n"
                     "  set_tests_properties(\"\${test}\" PROPERTIES LABELS \"${label};threads\")\n"
                     "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()

# The targets a directory defines, with those of its subdirectories.
function(_vokra_targets_under dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _vokra_targets_under(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# vokra_layers(<targets, lowest first>)
#   The layers inside the component of the current directory: a library of
#   the list links only what the list names before it, never what it names
#   after it. Imported libraries may be named too, to say which libraries
#   never link them (the message records and the MQTT client library).
#   Tests and programs of the component sit above every layer.
function(vokra_layers)
  set_property(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} PROPERTY VOKRA_LAYERS ${ARGN})
endfunction()

# What a target links directly: its link libraries, or the interface ones of
# an interface library.
function(_vokra_links target out)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
  else()
    get_target_property(links ${target} LINK_LIBRARIES)
  endif()
  if(NOT links)
    set(links "")
  endif()
  set(${out} ${links} PARENT_SCOPE)
endfunction()

# vokra_check_component_order(<component directories, lowest first>)
#   Fails the configure when a component's library or program links a target
#   of a component listed after it, or, inside a component with layers
#   (vokra_layers), when a library links one of a layer above its own. A
#   component's tests and its test support (vokra_test_support) sit above
#   every component: they may also link the shared test support (`testing`).
function(vokra_check_component_order)
  set(index 0)
  foreach(component IN LISTS ARGN)
    _vokra_targets_under(${CMAKE_SOURCE_DIR}/${component} targets)
    foreach(target IN LISTS targets)
      set(_vokra_place_${target} ${index})
      set(_vokra_component_${target} ${component})
    endforeach()
    list(APPEND owned_${index} ${targets})
    math(EXPR index "${index} + 1")
  endforeach()
  set(index 0)
  foreach(component IN LISTS ARGN)
    foreach(target IN LISTS owned_${index})
      _vokra_links(${target} links)
      get_target_property(is_tests ${target} VOKRA_TESTS)
      foreach(linked IN LISTS links)
        if(NOT DEFINED _vokra_place_${linked})
          continue()  # a system library, or a generator expression
        endif()
        if(_vokra_place_${linked} GREATER index)
          if(is_tests AND _vokra_component_${linked} STREQUAL "testing")
            continue()
          endif()
          message(FATAL_ERROR "${target} (component ${component}) links ${linked} of "
                              "${_vokra_component_${linked}}, which VOKRA_COMPONENTS lists after it: "
                              "a component uses only the components before it")
        endif()
      endforeach()
    endforeach()
    get_property(layers DIRECTORY ${CMAKE_SOURCE_DIR}/${component} PROPERTY VOKRA_LAYERS)
    foreach(target IN LISTS layers)
      if(NOT TARGET ${target} OR NOT "${target}" IN_LIST owned_${index})
        continue()  # an imported library: what links it is checked
      endif()
      list(FIND layers ${target} layer)
      _vokra_links(${target} links)
      foreach(linked IN LISTS links)
        list(FIND layers "${linked}" linked_layer)
        if(linked_layer GREATER layer)
          message(FATAL_ERROR "${target} (component ${component}) links ${linked}, which its layers "
                              "(vokra_layers) put above it: ${layers}")
        endif()
      endforeach()
    endforeach()
    math(EXPR index "${index} + 1")
  endforeach()
endfunction()
