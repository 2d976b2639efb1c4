# Installs the library, its public headers, a CMake package (find_package(dunmere) gives
# dunmere::dunmere) and a pkg-config file (pkg-config dunmere).
include(CMakePackageConfigHelpers)

set(DUNMERE_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/dunmere)

install(TARGETS dunmere EXPORT dunmereTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The public headers: the DSN services, the component, and the platform interfaces they use.
foreach(dir dsn component platform platform/vcl)
  if(EXISTS ${PROJECT_SOURCE_DIR}/${dir})
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/${dir}/
      DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/dunmere/${dir}
      FILES_MATCHING PATTERN "*.h"
      PATTERN "testing" EXCLUDE PATTERN "odbcinst" EXCLUDE PATTERN "linux" EXCLUDE PATTERN "win32" EXCLUDE PATTERN "vcl" EXCLUDE
      PATTERN "packages" EXCLUDE)
  endif()
endforeach()

install(EXPORT dunmereTargets NAMESPACE dunmere:: DESTINATION ${DUNMERE_INSTALL_CMAKEDIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/dunmereConfig.cmake.in
  ${PROJECT_BINARY_DIR}/dunmereConfig.cmake INSTALL_DESTINATION ${DUNMERE_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/dunmereConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/dunmereConfig.cmake ${PROJECT_BINARY_DIR}/dunmereConfigVersion.cmake
  DESTINATION ${DUNMERE_INSTALL_CMAKEDIR})

configure_file(${PROJECT_SOURCE_DIR}/cmake/dunmere.pc.in ${PROJECT_BINARY_DIR}/dunmere.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/dunmere.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
