# One data source's attributes: the interface beside this file, one backend per OS, and the
# recording double for the tests.
target_sources(dunmere PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DsnAttributes.cpp)
if(DUNMERE_PLATFORM STREQUAL "linux")
  target_sources(dunmere PRIVATE ${CMAKE_CURRENT_LIST_DIR}/linux/UnixOdbcDsnAttributes.cpp)
else()
  target_sources(dunmere PRIVATE ${CMAKE_CURRENT_LIST_DIR}/win32/Win32DsnAttributes.cpp)
endif()

if(TARGET dunmere_testing)
  target_sources(dunmere_testing PRIVATE ${CMAKE_CURRENT_LIST_DIR}/testing/RecordingDsnAttributes.cpp)
endif()
