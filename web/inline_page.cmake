# Makes the single-file page: the template web/quorvex.html with its style, the
# WebAssembly module's loader (the module inside it, in base64) and the page's script
# written into it, so that the one file opens anywhere, file:// included.
# cmake -DTEMPLATE=… -DSTYLE=… -DCORE=… -DSCRIPT=… -DOUT=… -P inline_page.cmake
file(READ "${TEMPLATE}" page)
foreach(part STYLE CORE SCRIPT)
  file(READ "${${part}}" text)
  # The end of a script or style element inside would end it early.
  string(TOLOWER "${text}" lower)
  string(FIND "${lower}" "</script" scriptEnd)
  string(FIND "${lower}" "</style" styleEnd)
  if(NOT scriptEnd EQUAL -1 OR NOT styleEnd EQUAL -1)
    message(FATAL_ERROR "${${part}} holds the end of an element and cannot be put inline")
  endif()
  string(FIND "${page}" "@${part}@" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${TEMPLATE} has no @${part}@")
  endif()
  string(REPLACE "@${part}@" "${text}" page "${page}")
endforeach()
file(WRITE "${OUT}" "${page}")
