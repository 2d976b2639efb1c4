# GoogleTest: Debian's packaged build natively; built from Debian's sources when cross-compiling.
if(CMAKE_CROSSCOMPILING)
  if(NOT TARGET GTest::gtest_main)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    # Newer GoogleTest sources name these targets themselves.
    foreach(lib gtest gtest_main gmock gmock_main)
      if(NOT TARGET GTest::${lib})
        add_library(GTest::${lib} ALIAS ${lib})
      endif()
    endforeach()
  endif()
  # The emulator makes its Wine prefix on first use; making it with the build keeps
  # the first listing from running into its time limit.
  list(LENGTH CMAKE_CROSSCOMPILING_EMULATOR emulator_words)
  if(CMAKE_CROSSCOMPILING_EMULATOR MATCHES "wine-run.sh" AND emulator_words EQUAL 2
     AND NOT TARGET dunmere_emulator_ready)
    list(GET CMAKE_CROSSCOMPILING_EMULATOR 1 prefix)
    add_custom_command(OUTPUT ${prefix}/.prefix-ready
                       COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} cmd /c exit 0
                       COMMENT "Making the Wine prefix for the tests")
    add_custom_target(dunmere_emulator_ready ALL DEPENDS ${prefix}/.prefix-ready)
  endif()
else()
  find_package(GTest REQUIRED)
endif()

include(GoogleTest)
if(CMAKE_CROSSCOMPILING)
  include(${CMAKE_CURRENT_LIST_DIR}/GoogleTestAtTestTime.cmake)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/DunmereTests.cmake)
