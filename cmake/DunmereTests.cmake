# dunmere_add_gtest(<target> [RESOURCE_LOCK <name>] [TEST_SUFFIX <suffix>]
#                   [PROPERTIES <name> <value>...])
#
# Registers every test of a GoogleTest program with CTest, one CTest test per test case,
# natively and on cross builds (where each program runs through the emulator, Wine).
# RESOURCE_LOCK names what the tests share and may not use at the same time, such as
# the Wine prefix's registry keys. TEST_SUFFIX tells apart the tests of programs built
# from the same sources.
function(dunmere_add_gtest target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TEST_SUFFIX" "RESOURCE_LOCK;PROPERTIES")
  set(properties ${arg_PROPERTIES})
  if(arg_RESOURCE_LOCK)
    list(APPEND properties RESOURCE_LOCK "${arg_RESOURCE_LOCK}")
  endif()
  # Under Wine the first program of a run may have to make the prefix (about 12 s).
  set(timeout 5)
  if(CMAKE_CROSSCOMPILING)
    set(timeout 120)
  endif()
  set(suffix)
  if(arg_TEST_SUFFIX)
    set(suffix TEST_SUFFIX "${arg_TEST_SUFFIX}")
  endif()
  # NO_PRETTY_VALUES: a case's name must not carry its value, which may hold addresses that
  # differ from build to build.
  if(properties)
    gtest_discover_tests(${target} NO_PRETTY_VALUES DISCOVERY_TIMEOUT ${timeout} ${suffix}
      PROPERTIES ${properties})
  else()
    gtest_discover_tests(${target} NO_PRETTY_VALUES DISCOVERY_TIMEOUT ${timeout} ${suffix})
  endif()
endfunction()
