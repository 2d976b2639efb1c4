# cpack in a scratch folder, then the ZIP's listing: dunmere.exe, the README, and the package
# modules beside their runtimes and the tool chain's C++ runtime are in it.
set(out ${BUILD_DIR}/zip-test)
file(REMOVE_RECURSE ${out})
execute_process(COMMAND ${CPACK} --config ${BUILD_DIR}/CPackConfig.cmake -B ${out}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack failed:\n${output}")
endif()
file(GLOB zips ${out}/dunmere-*-win32.zip)
list(LENGTH zips count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "cpack made no single dunmere ZIP in ${out}: ${zips}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${zips} OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the ZIP does not list")
endif()
foreach(member bin/dunmere.exe README.md packages/Dunmere4.dll packages/Dunmere5.dll
               packages/vcl40.dll packages/vcl50.dll packages/libstdc\\+\\+-6.dll
               packages/libgcc_s_dw2-1.dll packages/libwinpthread-1.dll)
  if(NOT listing MATCHES "/${member}\n")
    message(FATAL_ERROR "the ZIP lacks ${member}:\n${listing}")
  endif()
endforeach()
file(REMOVE_RECURSE ${out})
