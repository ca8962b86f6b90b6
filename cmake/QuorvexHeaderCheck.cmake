# quorvex_check_headers(<library>): every header of the calling folder must stand alone,
# so that any file may include it first and in any order. Each header is compiled on its
# own, twice included to prove its guard, in a translation unit of an object library that
# takes <library>'s include paths and definitions; a header that needs another it does
# not include fails the build.
function(quorvex_check_headers library)
  file(GLOB headers RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  # Test helpers (*_test.h) belong to the test programs and their framework.
  list(FILTER headers EXCLUDE REGEX "_test\\.h$")
  set(sources)
  foreach(header IN LISTS headers)
    string(MAKE_C_IDENTIFIER ${header} name)
    set(source ${CMAKE_CURRENT_BINARY_DIR}/header_check/${name}.cpp)
    file(CONFIGURE OUTPUT ${source}
         CONTENT "#include \"${header}\"\n#include \"${header}\"\n" @ONLY)
    list(APPEND sources ${source})
  endforeach()
  add_library(${library}_header_check OBJECT ${sources})
  target_link_libraries(${library}_header_check PRIVATE ${library})
  # Qt's moc is for the library itself, not for these translation units.
  set_target_properties(${library}_header_check PROPERTIES AUTOMOC OFF)
endfunction()
