# dunmere_warnings: the compiler warnings of every target the project builds, in one place. The
# top-level CMakeLists.txt links it into each target made after it (link_libraries), so a new
# target has them without a line of its own. Only while building: nothing installed carries it.
add_library(dunmere_warnings INTERFACE)
target_compile_options(dunmere_warnings INTERFACE
  $<$<COMPILE_LANG_AND_ID:CXX,GNU,Clang>:-Wall -Wextra -Wpedantic>
  $<$<COMPILE_LANG_AND_ID:C,GNU,Clang>:-Wall -Wextra -Wpedantic>)

# CI stops at any warning (scripts/run-tests.sh turns this on), so that the build stays free of
# them; a developer's build only shows them.
option(DUNMERE_WARNINGS_AS_ERRORS "Stop the build at any compiler warning" OFF)
if(DUNMERE_WARNINGS_AS_ERRORS)
  target_compile_options(dunmere_warnings INTERFACE $<$<COMPILE_LANG_AND_ID:CXX,GNU,Clang>:-Werror>
    $<$<COMPILE_LANG_AND_ID:C,GNU,Clang>:-Werror>)
endif()
