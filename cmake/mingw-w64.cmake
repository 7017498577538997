# Cross-compiles for 64-bit Windows with Debian's mingw-w64 g++ (the posix
# thread model, which std::thread and std::mutex need).
#   cmake -S . -B build-mingw -G Ninja --toolchain cmake/mingw-w64.cmake \
#         -DTORVEX_GUI=OFF -DTORVEX_TESTS=OFF -DTORVEX_BENCH=OFF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_prefix x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_prefix}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_prefix}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_prefix}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config looks only among libraries built for Windows, never at the host's
# (the host's libmosquitto would otherwise be taken for a Windows one).
set(ENV{PKG_CONFIG_LIBDIR} "/usr/${mingw_prefix}/lib/pkgconfig")

# The programs carry their own C++ runtime, so they start on a machine
# without MinGW's DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
