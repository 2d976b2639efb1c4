# Installs the library, its public headers, a CMake package (find_package(dunmere) gives
# dunmere::dunmere) and a pkg-config file (pkg-config dunmere).
include(CMakePackageConfigHelpers)

set(DUNMERE_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/dunmere)

install(TARGETS dunmere EXPORT dunmereTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The public headers, and every project header they include, followed to the end: a header
# that an installed one includes is installed too, and nothing else is (the attribute list,
# the text rules and the backends stay inside).
set(publicHeaders
  dsn/AccessDSNCodeUnit.h
  component/AccessDSNCreateUnit.h
  platform/Binding.h
  framework/vcl/FormFiles.h)
set(pending ${publicHeaders})
set(installedHeaders "")
while(pending)
  list(POP_FRONT pending header)
  if(header IN_LIST installedHeaders)
    continue()
  endif()
  if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${header})
    message(FATAL_ERROR "${header}, included by an installed header, is not in the tree")
  endif()
  list(APPEND installedHeaders ${header})
  file(STRINGS ${PROJECT_SOURCE_DIR}/${header} includes REGEX "^[ \t]*#[ \t]*include[ \t]*<(dsn|component|platform|framework)/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>.*" "\\1" included "${line}")
    list(APPEND pending ${included})
  endforeach()
endwhile()
set_property(GLOBAL PROPERTY DUNMERE_INSTALLED_HEADERS ${installedHeaders})
foreach(header IN LISTS installedHeaders)
  get_filename_component(dir ${header} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/dunmere/${dir})
endforeach()
# The list, for the install test that compiles each of them on its own.
string(REPLACE ";" "\n" headerList "${installedHeaders}")
file(WRITE ${PROJECT_BINARY_DIR}/installed-headers.txt "${headerList}\n")

install(EXPORT dunmereTargets NAMESPACE dunmere:: DESTINATION ${DUNMERE_INSTALL_CMAKEDIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/dunmereConfig.cmake.in
  ${PROJECT_BINARY_DIR}/dunmereConfig.cmake INSTALL_DESTINATION ${DUNMERE_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/dunmereConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/dunmereConfig.cmake ${PROJECT_BINARY_DIR}/dunmereConfigVersion.cmake
  DESTINATION ${DUNMERE_INSTALL_CMAKEDIR})

configure_file(${PROJECT_SOURCE_DIR}/cmake/dunmere.pc.in ${PROJECT_BINARY_DIR}/dunmere.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/dunmere.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# Windows: a ZIP of the program with the README (cpack -G ZIP in the build tree).
if(WIN32)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_NAME dunmere)
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_SYSTEM_NAME win32)
  set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/dist)
  set(CPACK_STRIP_FILES ON)
  include(CPack)
endif()

# The Ansible collection dunmere.odbc, where Debian's ansible-core looks for collections of the
# system (/usr/share/ansible/collections).
if(NOT WIN32)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/contrib/ansible/ansible_collections/dunmere/odbc/
    DESTINATION ${CMAKE_INSTALL_DATADIR}/ansible/collections/ansible_collections/dunmere/odbc
    PATTERN __pycache__ EXCLUDE PATTERN "*.pyc" EXCLUDE)
endif()
