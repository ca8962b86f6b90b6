# quorvex_readme_tables(README FIRST_ROW OUT_VAR): the README's help tables as one piece of
# Markdown, from the row FIRST_ROW to the end of the keys' table ("| key | does |") after
# it, into OUT_VAR, so that a front end's help and the README say the same. A change of the
# README configures again; a README without FIRST_ROW stops the configuration.
function(quorvex_readme_tables readme first_row out_var)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${readme})
  file(READ ${readme} text)
  string(FIND "${text}" "${first_row}" tables_start)
  if(tables_start EQUAL -1)
    message(FATAL_ERROR "${readme} has no table '${first_row}'")
  endif()
  string(SUBSTRING "${text}" ${tables_start} -1 tables)
  string(FIND "${tables}" "| key | does |" keys_start)
  string(SUBSTRING "${tables}" ${keys_start} -1 keys)
  string(FIND "${keys}" "\n\n" keys_end)
  math(EXPR tables_length "${keys_start} + ${keys_end}")
  string(SUBSTRING "${tables}" 0 ${tables_length} result)
  set(${out_var} "${result}" PARENT_SCOPE)
endfunction()
