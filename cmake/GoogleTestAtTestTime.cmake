# gtest_discover_tests for cross builds: the test programs run only through the emulator
# (Wine), so they are listed when CTest starts, where the run's Wine prefix and server
# are up, rather than at build time.
#
# CMake's own DISCOVERY_MODE PRE_TEST is not used: with a single-configuration
# generator (CMake 3.25) a re-configure leaves its include file including itself, and
# CTest stops on the recursion. This writes the same listing step to a file of its own.
# Takes the arguments of gtest_discover_tests; DISCOVERY_MODE is ignored.
function(dunmere_discover_tests_at_test_time target)
  cmake_parse_arguments(PARSE_ARGV 1 arg
    "NO_PRETTY_TYPES;NO_PRETTY_VALUES"
    "TEST_PREFIX;TEST_SUFFIX;WORKING_DIRECTORY;TEST_LIST;DISCOVERY_TIMEOUT;XML_OUTPUT_DIR;DISCOVERY_MODE"
    "EXTRA_ARGS;PROPERTIES;TEST_FILTER")
  if(NOT arg_WORKING_DIRECTORY)
    set(arg_WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
  endif()
  if(NOT arg_TEST_LIST)
    set(arg_TEST_LIST ${target}_TESTS)
  endif()
  if(NOT arg_DISCOVERY_TIMEOUT)
    set(arg_DISCOVERY_TIMEOUT 5)
  endif()
  get_property(emulator TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR)

  # A program listed twice (another prefix or suffix, another environment) gets files of each
  # listing's own.
  string(MAKE_C_IDENTIFIER "${arg_TEST_PREFIX}${arg_TEST_SUFFIX}" variant)
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}${variant}")
  set(listed "${base}_listed.cmake")
  set(include "${base}_list_at_test_time.cmake")
  string(CONCAT content
    "if(EXISTS [==[$<TARGET_FILE:${target}>]==])\n"
    "  if(NOT EXISTS [==[${listed}]==] OR\n"
    "     NOT [==[${listed}]==] IS_NEWER_THAN [==[$<TARGET_FILE:${target}>]==] OR\n"
    "     NOT [==[${listed}]==] IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\")\n"
    "    include([==[${CMAKE_ROOT}/Modules/GoogleTestAddTests.cmake]==])\n"
    "    gtest_discover_tests_impl(\n"
    "      TEST_EXECUTABLE [==[$<TARGET_FILE:${target}>]==]\n"
    "      TEST_EXECUTOR [==[${emulator}]==]\n"
    "      TEST_WORKING_DIR [==[${arg_WORKING_DIRECTORY}]==]\n"
    "      TEST_EXTRA_ARGS [==[${arg_EXTRA_ARGS}]==]\n"
    "      TEST_PROPERTIES [==[${arg_PROPERTIES}]==]\n"
    "      TEST_PREFIX [==[${arg_TEST_PREFIX}]==]\n"
    "      TEST_SUFFIX [==[${arg_TEST_SUFFIX}]==]\n"
    "      TEST_FILTER [==[${arg_TEST_FILTER}]==]\n"
    "      NO_PRETTY_TYPES [==[${arg_NO_PRETTY_TYPES}]==]\n"
    "      NO_PRETTY_VALUES [==[${arg_NO_PRETTY_VALUES}]==]\n"
    "      TEST_LIST [==[${arg_TEST_LIST}]==]\n"
    "      CTEST_FILE [==[${listed}]==]\n"
    "      TEST_DISCOVERY_TIMEOUT [==[${arg_DISCOVERY_TIMEOUT}]==]\n"
    "      TEST_XML_OUTPUT_DIR [==[${arg_XML_OUTPUT_DIR}]==]\n"
    "    )\n"
    "  endif()\n"
    "  include([==[${listed}]==])\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  file(GENERATE OUTPUT "${include}" CONTENT "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include}")
endfunction()

# Every caller of gtest_discover_tests gets this on cross builds.
function(gtest_discover_tests target)
  dunmere_discover_tests_at_test_time(${ARGV})
endfunction()
