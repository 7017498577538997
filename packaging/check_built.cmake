# Run by `cmake --install` before it copies anything: every program the
# build defines must have been built. `torvex_programs` lists their files.
set(torvex_missing)
foreach(program IN LISTS torvex_programs)
  if(NOT EXISTS "${program}")
    list(APPEND torvex_missing "${program}")
  endif()
endforeach()
if(torvex_missing)
  list(JOIN torvex_missing "\n  " missing)
  message(FATAL_ERROR
    "Not built yet:\n  ${missing}\n"
    "Build everything first (cmake --build --preset default), then install; "
    "nothing was installed.")
endif()
