# Man pages made at build time by help2man from the program's own --help and --version,
# so that a page never drifts from the program; what --help cannot say (examples, the
# files written, see also) comes from an include file beside the program's source.
# The fuzz build's programs are instrumented, never installed: it makes no pages.
include(GNUInstallDirs)
find_program(QUORVEX_HELP2MAN help2man)
find_program(QUORVEX_GZIP gzip)
if((NOT QUORVEX_HELP2MAN OR NOT QUORVEX_GZIP) AND NOT QUORVEX_FUZZ)
  message(WARNING "help2man or gzip not found: the man pages are left out "
                  "(apt-get install help2man; scripts/setup.sh installs it)")
endif()

# quorvex_add_man_page(<program target> <include file>): <name>.1.gz in the build folder
# of the program, installed into man1.
function(quorvex_add_man_page target include_file)
  if(NOT QUORVEX_HELP2MAN OR NOT QUORVEX_GZIP OR QUORVEX_FUZZ)
    return()
  endif()
  get_target_property(name ${target} OUTPUT_NAME)
  if(NOT name)
    set(name ${target})
  endif()
  set(page ${CMAKE_CURRENT_BINARY_DIR}/${name}.1)
  # -n: no name or time stamp inside the gzip file, the same bytes every build.
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${QUORVEX_HELP2MAN} --no-info --section=1
            --include=${CMAKE_CURRENT_SOURCE_DIR}/${include_file}
            --output=${page} $<TARGET_FILE:${target}>
    COMMAND ${QUORVEX_GZIP} -9 -n -f ${page}
    DEPENDS ${target} ${CMAKE_CURRENT_SOURCE_DIR}/${include_file}
    COMMENT "Man page ${name}(1) from ${name} --help"
    VERBATIM)
  add_custom_target(${target}_man_page ALL DEPENDS ${page}.gz)
  set_property(TARGET ${target} PROPERTY QUORVEX_MAN_PAGE ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
