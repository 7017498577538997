# Cross-compiles the whole program (window, tools, tests) for 64-bit Windows
# with Debian's mingw-w64 g++ (posix threads) against the Qt, QCustomPlot and
# GoogleTest that scripts/windows-deps built into TORVEX_WINDOWS_DEPS. Qt's
# code generators (moc, uic, rcc) come from the host's Debian Qt of the same
# version. The compilers are those of cmake/mingw-w64.cmake, but the runtime
# stays in DLLs: the Qt DLLs need it anyway, and one copy serves them all.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
set(CMAKE_EXE_LINKER_FLAGS_INIT "")

# Toolchain files are read again for every try_compile, where only the
# environment survives; hence the dependency folder is kept there. Unset, it
# is the folder scripts/windows-env.sh names (the one scripts/windows-deps
# builds), so `cmake --preset windows` works without sourcing that first.
if(NOT DEFINED ENV{TORVEX_WINDOWS_DEPS})
  execute_process(
    COMMAND bash -c "source '${CMAKE_CURRENT_LIST_DIR}/../scripts/windows-env.sh' && echo \"$TORVEX_WINDOWS_DEPS\""
    OUTPUT_VARIABLE torvex_windows_deps OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT torvex_windows_deps OR NOT EXISTS "${torvex_windows_deps}/lib/cmake/Qt6")
    message(FATAL_ERROR "No Windows libraries in '${torvex_windows_deps}': run scripts/windows-deps, "
                        "or set TORVEX_WINDOWS_DEPS to the folder it built")
  endif()
  set(ENV{TORVEX_WINDOWS_DEPS} "${torvex_windows_deps}")
endif()
set(torvex_windows_deps $ENV{TORVEX_WINDOWS_DEPS})

list(APPEND CMAKE_FIND_ROOT_PATH ${torvex_windows_deps})
set(CMAKE_PREFIX_PATH ${torvex_windows_deps})

# The host's Qt tools, from Debian's qt6-base-dev-tools.
set(QT_HOST_PATH /usr CACHE PATH "Host Qt prefix")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "Host Qt CMake packages")

# The tests are Windows programs: ctest runs them through Wine, and lists a
# test program's cases when it runs, not while building.
find_program(TORVEX_WINE NAMES wine64 wine)
if(TORVEX_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TORVEX_WINE})
endif()
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
