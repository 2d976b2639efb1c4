# 32-bit Windows, cross-compiled with MinGW-w64. The posix thread model is the one
# GoogleTest's threads need; the runtime is linked in statically so that the binaries
# run without any toolchain DLL beside them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(DUNMERE_MINGW_TRIPLET i686-w64-mingw32)
set(CMAKE_C_COMPILER ${DUNMERE_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${DUNMERE_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${DUNMERE_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${DUNMERE_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# -static also takes winpthread in, which the posix compilers otherwise load as a DLL.
set(DUNMERE_MINGW_STATIC_RUNTIME "-static-libgcc -static-libstdc++ -static")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${DUNMERE_MINGW_STATIC_RUNTIME}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${DUNMERE_MINGW_STATIC_RUNTIME}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${DUNMERE_MINGW_STATIC_RUNTIME}")

# Test programs run under Wine, in a prefix of the build tree's own.
set(CMAKE_CROSSCOMPILING_EMULATOR
    "${CMAKE_CURRENT_LIST_DIR}/../wine-run.sh;${CMAKE_BINARY_DIR}/wineprefix")
