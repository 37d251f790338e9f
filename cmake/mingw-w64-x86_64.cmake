# Cross-building the Windows programs on Debian with MinGW-w64 (the POSIX
# threads flavour, whose C++ runtime has std::thread and friends).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TEXTCIPHER_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TEXTCIPHER_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TEXTCIPHER_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TEXTCIPHER_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TEXTCIPHER_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every program is one .exe that needs no DLL but the system's: the C++
# runtime, libgcc and winpthreads are linked in. No link time in the image,
# so that the same sources give the same bytes.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp")
