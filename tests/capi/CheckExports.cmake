# The shared library exports exactly the functions the C header declares with KG_API: no C++
# insides for a host to bind to, and no entry point missing.
#   cmake -DNM=nm -DLIBRARY=libkarstgraph.so -DHEADER=karstgraph.h -P CheckExports.cmake
file(STRINGS ${HEADER} declared REGEX "^KG_API ")
list(TRANSFORM declared REPLACE "^KG_API [^(]*[ *]([A-Za-z_0-9]+)\\(.*" "\\1")
list(SORT declared)
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY} OUTPUT_VARIABLE table RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${NM} could not read ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${table}")
set(exported)
# A lower-case type letter is a local symbol that the linker kept in the table (clang's sanitizer
# build does so for a few of the standard library's): a host cannot bind to it.
foreach(line IN LISTS lines)
  if(line MATCHES " [A-Z] ([^ ]+)$")
    list(APPEND exported ${CMAKE_MATCH_1})
  endif()
endforeach()
list(SORT exported)
if(NOT exported STREQUAL declared)
  message(FATAL_ERROR "exported:\n  ${exported}\ndeclared with KG_API:\n  ${declared}")
endif()
list(LENGTH exported count)
message(STATUS "${count} entry points exported, as declared")
