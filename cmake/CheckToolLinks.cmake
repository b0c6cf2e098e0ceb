# The link check, run by CTest as a script:
#   cmake -DGRAPH=<file> -DTOOLS=<a,b> -DFORBIDDEN=<x,y> [-DEXTRA=<target=dep>] -P CheckToolLinks.cmake
# GRAPH has one line per target, "<target>=<dep>,<dep>..." (its direct link libraries, written at
# configure time by j8_write_link_graph and read by cmake/LinkGraph.cmake). No tool may reach a
# forbidden library through any chain of them; EXTRA adds one edge (the probe, which must be
# caught).
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/LinkGraph.cmake)
j8_read_link_graph(${GRAPH} ${EXTRA})

string(REPLACE "," ";" tools "${TOOLS}")
string(REPLACE "," ";" forbidden "${FORBIDDEN}")
set(problems "")
foreach(tool IN LISTS tools)
  # Breadth first, remembering how each library was reached.
  set(queue ${tool})
  set(seen ${tool})
  set(path_${tool} ${tool})
  while(queue)
    list(POP_FRONT queue current)
    foreach(dep IN LISTS edges_${current})
      if(dep IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${dep})
      set(path_${dep} "${path_${current}} -> ${dep}")
      if(dep IN_LIST forbidden)
        # One unwrapped line each, so a test can match the chain.
        message(STATUS "${tool} links ${dep}: ${path_${dep}}")
        set(problems TRUE)
      endif()
      list(APPEND queue ${dep})
    endforeach()
  endwhile()
endforeach()
if(problems)
  message(FATAL_ERROR "The tools that write cast data link only engine/castformat below them (chains above).")
endif()
