# Cross-building the Linux programs for arm64 on Debian with its cross
# compiler (g++-aarch64-linux-gnu). The libraries are Debian's arm64
# packages installed beside the amd64 ones (multiarch, in
# /usr/lib/aarch64-linux-gnu); Qt's build tools (moc, uic) are the amd64
# ones of qt6-base-dev-tools, which QT_HOST_PATH points Qt to. Programs run
# under qemu-aarch64, which the presets give as the emulator.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Libraries, headers and packages from the arm64 side only; programs run
# during the build from the build machine's.
set(CMAKE_FIND_ROOT_PATH /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/pkgconfig:/usr/share/pkgconfig)

set(QT_HOST_PATH /usr)
