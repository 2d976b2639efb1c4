# Opening a data source through the driver manager: unixODBC's libodbc on Linux, odbc32 on
# Windows. A library of its own, so that the DSN services' library needs no driver manager.
add_library(dunmere_dsn_probe STATIC
  ${CMAKE_CURRENT_LIST_DIR}/odbc/DriverManagerProbe.cpp)
target_include_directories(dunmere_dsn_probe PUBLIC ${PROJECT_SOURCE_DIR})
if(DUNMERE_PLATFORM STREQUAL "linux")
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(ODBC REQUIRED IMPORTED_TARGET odbc)
  target_link_libraries(dunmere_dsn_probe PRIVATE PkgConfig::ODBC)
else()
  target_link_libraries(dunmere_dsn_probe PRIVATE odbc32)
endif()
