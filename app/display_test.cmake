# Starts quorvex (-DQUORVEX=<path>, -DVERSION=<project version>) where no display can be
# opened, where it must say so in one line on standard error and end with status 1
# instead of aborting, and on the offscreen platform, which must start as usual. --help
# and --version need no display at all.
function(expect_complaint what)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${ARGN} ${QUORVEX}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  string(REGEX MATCHALL "\n" breaks "${err}")
  list(LENGTH breaks lines)
  if(NOT status EQUAL 1 OR NOT lines EQUAL 1 OR NOT out STREQUAL ""
     OR NOT err MATCHES "^quorvex: cannot open a display \\(.+\\); render a frame with quorvex-render instead\n$")
    message(FATAL_ERROR "${what}: status ${status}, stdout [${out}], stderr [${err}]")
  endif()
  message(STATUS "${what}: ${err}")
endfunction()

set(no_env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM)

# Answered on standard output with status 0, whatever Qt's options beside them.
function(expect_answer what expected_regex)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${no_env} ${QUORVEX} ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT status EQUAL 0 OR NOT err STREQUAL "" OR NOT out MATCHES "${expected_regex}")
    message(FATAL_ERROR "${what}: status ${status}, stdout [${out}], stderr [${err}]")
  endif()
  message(STATUS "${what}: answered")
endfunction()
string(REPLACE "." "\\." version_regex "${VERSION}")
expect_answer("--version" "^quorvex ${version_regex}\n$" --version)
expect_answer("--version after Qt's options" "^quorvex ${version_regex}\n$" -platform xcb --version)
expect_answer("--help" "^Usage: quorvex \\[OPTION\\]\\.\\.\\.\n.*  --help .*  --version .*\n$" --help)
expect_complaint("no display variables" ${no_env})
# A display that does not answer: Qt finds out only when it tries.
expect_complaint("display without a server" ${no_env} DISPLAY=:65000)
# A platform that starts without a screen: the frame buffer platform with no frame buffer.
expect_complaint("a platform without a screen" ${no_env} QT_QPA_PLATFORM=linuxfb:fb=/nonexistent/fb0)

# A platform chosen on purpose needs no display: the window opens and stays open until
# it is closed, here by the timeout.
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${no_env} QT_QPA_OFFSCREEN_NO_GLX=1
                        ${QUORVEX} -platform offscreen
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 5)
if(NOT status MATCHES "timeout")
  message(FATAL_ERROR "-platform offscreen: status ${status}, stderr [${err}]")
endif()
message(STATUS "-platform offscreen: still running after 5 s")
