# One test suite: an executable of gtest cases, linked with what every suite
# shares, whose cases ctest lists one by one. Listing them when they are
# built gets a minute, not the default five seconds, which a busy machine
# can take.
#
#   linetrail_test_suite(<target>
#     SOURCES <file>...
#     [LIBRARIES <library>...]   what the cases test, besides the shared helpers
#     [RUNS_THE_PROGRAM]         the cases run the built `linetrail` (LINETRAIL_BINARY)
#     [PROPERTIES <name> <value>...])  set on every case, as gtest_discover_tests sets them
function(linetrail_test_suite target)
  cmake_parse_arguments(PARSE_ARGV 1 suite "RUNS_THE_PROGRAM" "" "SOURCES;LIBRARIES;PROPERTIES")
  if(suite_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "linetrail_test_suite(${target}): unknown arguments ${suite_UNPARSED_ARGUMENTS}")
  endif()
  add_executable(${target} ${suite_SOURCES})
  target_link_libraries(${target} PRIVATE ${suite_LIBRARIES} linetrail_test_support GTest::gtest_main
    linetrail_warnings linetrail_sanitizers)
  if(suite_RUNS_THE_PROGRAM)
    target_compile_definitions(${target} PRIVATE LINETRAIL_BINARY="$<TARGET_FILE:linetrail>")
    add_dependencies(${target} linetrail)
  endif()
  set(properties)
  if(suite_PROPERTIES)
    set(properties PROPERTIES ${suite_PROPERTIES})
  endif()
  gtest_discover_tests(${target} NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60 ${properties})
endfunction()
