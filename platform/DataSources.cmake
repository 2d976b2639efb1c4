# The data source list, the text encoding and the paths: the interface headers beside this file,
# one backend per OS, and the recording double for the tests.
target_sources(dunmere PRIVATE ${CMAKE_CURRENT_LIST_DIR}/TextCharacters.cpp)
if(DUNMERE_PLATFORM STREQUAL "linux")
  target_sources(dunmere PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/linux/UnixOdbcDataSources.cpp
    ${CMAKE_CURRENT_LIST_DIR}/linux/Utf8TextEncoding.cpp
    ${CMAKE_CURRENT_LIST_DIR}/linux/PosixPaths.cpp)
else()
  target_sources(dunmere PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/win32/Win32DataSources.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32/AnsiTextEncoding.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32/Win32Paths.cpp)
endif()

if(TARGET dunmere_testing)
  target_sources(dunmere_testing PRIVATE ${CMAKE_CURRENT_LIST_DIR}/testing/RecordingDataSources.cpp)
endif()
