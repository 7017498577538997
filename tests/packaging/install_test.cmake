# Installs the build into a fresh prefix and checks that every program and the
# marker are there; then runs the install's first step as a build without
# torvex-replay would, and checks that it stops and leaves the prefix empty.
set(prefix "${BUILD_DIR}/install-test-prefix")
file(REMOVE_RECURSE "${prefix}")

execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}"
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the install of a whole build failed: ${errors}")
endif()
foreach(file bin/torvex bin/torvex-sim bin/torvex-replay share/torvex/installed)
  if(NOT EXISTS "${prefix}/${file}")
    message(FATAL_ERROR "the install left out ${file}")
  endif()
endforeach()
file(REMOVE_RECURSE "${prefix}")

# A build that made torvex but not torvex-replay.
get_filename_component(folder "${PROGRAM}" DIRECTORY)
set(torvex_programs "${PROGRAM};${folder}/not-built/torvex-replay")
set(script "${BUILD_DIR}/install-test-partial.cmake")
file(WRITE "${script}" "set(torvex_programs \"${torvex_programs}\")\ninclude(\"${CHECK}\")\n")
execute_process(COMMAND ${CMAKE_COMMAND} -P "${script}"
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
file(REMOVE "${script}")
if(status EQUAL 0)
  message(FATAL_ERROR "a build without torvex-replay was let through")
endif()
if(NOT errors MATCHES "not-built/torvex-replay" OR NOT errors MATCHES "nothing was installed")
  message(FATAL_ERROR "the stop does not say what is missing: ${errors}")
endif()
