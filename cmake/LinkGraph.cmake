# Reads the link graph j8_write_link_graph (cmake/J8.cmake) writes, for the checks run as scripts.
# j8_read_link_graph(<file> [<line>...]): in the caller's scope, edges_<target> (its direct link
# libraries) and owners_<key> (the targets whose sources the folder holds; <key> is the folder
# with its trailing slash as a C identifier). The extra lines count as lines of the file.
macro(j8_read_link_graph file)
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "no link graph at \"${file}\" (configure the build first)")
  endif()
  file(STRINGS ${file} _graph_lines)
  list(APPEND _graph_lines ${ARGN})
  foreach(_graph_line IN LISTS _graph_lines)
    string(FIND "${_graph_line}" "=" _graph_eq)
    string(SUBSTRING "${_graph_line}" 0 ${_graph_eq} _graph_name)
    math(EXPR _graph_eq "${_graph_eq} + 1")
    string(SUBSTRING "${_graph_line}" ${_graph_eq} -1 _graph_deps)
    string(REPLACE "," ";" _graph_deps "${_graph_deps}")
    if(_graph_name MATCHES "/$")
      string(MAKE_C_IDENTIFIER "${_graph_name}" _graph_key)
      list(APPEND owners_${_graph_key} ${_graph_deps})
    else()
      list(APPEND edges_${_graph_name} ${_graph_deps})
    endif()
  endforeach()
endmacro()
