# Cross-building the core, the text routines and textcipher-cli for riscv64
# on Debian with its cross compiler (g++-riscv64-linux-gnu). Debian 12 has
# no riscv64 libraries to install beside the amd64 ones: GoogleTest is built
# from its sources and there is no OpenSSL (the riscv64 preset says so).
# Programs run under qemu-riscv64, which the preset gives as the emulator.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(CMAKE_LIBRARY_ARCHITECTURE riscv64-linux-gnu)

set(CMAKE_C_COMPILER riscv64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER riscv64-linux-gnu-g++)

# Libraries, headers and packages from the cross compiler's folder only;
# programs run during the build from the build machine's.
set(CMAKE_FIND_ROOT_PATH /usr/riscv64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
