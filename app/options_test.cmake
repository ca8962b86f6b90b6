# Runs quorvex (-DQUORVEX=<path>, -DVERSION=<version>) with its own options, where no
# display can be opened: --help, --version and bad options are answered before any
# display is looked for, a bad option as quorvex-render answers one (what is wrong, then
# "Try 'quorvex --help'.", status 2); a --size the window cannot hold is said in one line.
set(no_env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM)

function(run_quorvex)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${no_env} ${QUORVEX} ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  set(status "${status}" PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

run_quorvex(--help)
if(NOT status EQUAL 0 OR NOT out MATCHES "^Usage: quorvex \\[OPTION\\]...\n" OR NOT err STREQUAL ""
   OR NOT out MATCHES "--focal-z DEG" OR NOT out MATCHES "--size WxH")
  message(FATAL_ERROR "--help: status ${status}, stdout [${out}], stderr [${err}]")
endif()

run_quorvex(--grid-res 9 --version)
if(NOT status EQUAL 0 OR NOT out STREQUAL "quorvex ${VERSION}\n" OR NOT err STREQUAL "")
  message(FATAL_ERROR "--version: status ${status}, stdout [${out}], stderr [${err}]")
endif()

foreach(bad "--bogus|quorvex: unknown option '--bogus'"
            "--focal-z;999|quorvex: --focal-z must be an integer from -180 to 180"
            "--size;9x|quorvex: --size must be WxH, each an integer from 0 to 16384"
            "picture.png|quorvex: unexpected argument 'picture.png'")
  string(REPLACE "|" ";" parts "${bad}")
  list(POP_BACK parts message)
  run_quorvex(${parts})
  if(NOT status EQUAL 2 OR NOT out STREQUAL "" OR NOT err STREQUAL "${message}\nTry 'quorvex --help'.\n")
    message(FATAL_ERROR "${parts}: status ${status}, stdout [${out}], stderr [${err}]")
  endif()
endforeach()

# A picture below the window's minimum: the window opens at its minimum and says so. It
# stays open until the timeout ends it.
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${no_env} QT_QPA_OFFSCREEN_NO_GLX=1
                        ${QUORVEX} --size 100x50 -platform offscreen
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 5)
if(NOT status MATCHES "timeout" OR NOT err MATCHES "quorvex: the picture is 327x64, not 100x50")
  message(FATAL_ERROR "--size 100x50: status ${status}, stderr [${err}]")
endif()
message(STATUS "options answered; --size 100x50: ${err}")
