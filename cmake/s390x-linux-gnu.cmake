# Cross-building the core, the text routines and textcipher-cli for s390x,
# a big-endian host, on Debian with its cross compiler
# (g++-s390x-linux-gnu). GoogleTest is Debian's s390x package beside the
# amd64 one (multiarch, in /usr/lib/s390x-linux-gnu); OpenSSL is Debian's
# s390x package unpacked by tools/install-deps into a folder of its own,
# which the s390x preset points to. Programs run under qemu-s390x, which the
# preset gives as the emulator.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(CMAKE_LIBRARY_ARCHITECTURE s390x-linux-gnu)

set(CMAKE_C_COMPILER s390x-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER s390x-linux-gnu-g++)

# Libraries, headers and packages from the s390x side only; programs run
# during the build from the build machine's.
set(CMAKE_FIND_ROOT_PATH /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
