# The layers under the window are standard C++: no header of link/, config/,
# analysis/ or wave/ may include Qt, the chart library or a header of the
# window, directly or through another header. Each header gets a source file
# of its own that includes only it, compiled with the project's folder as
# the only include folder of our own: a Qt include anywhere below fails the
# build with the header's name in the error.
set(torvex_layer_dirs link config analysis wave)
set(torvex_layer_sources)
foreach(dir ${torvex_layer_dirs})
  file(GLOB headers RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/${dir}/*.h)
  foreach(header ${headers})
    string(MAKE_C_IDENTIFIER ${header} name)
    set(source ${CMAKE_BINARY_DIR}/layer_check/${name}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n")
    list(APPEND torvex_layer_sources ${source})
  endforeach()
endforeach()
add_library(torvex_layer_check OBJECT ${torvex_layer_sources})
target_include_directories(torvex_layer_check PRIVATE ${PROJECT_SOURCE_DIR})
