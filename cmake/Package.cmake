# The Debian packages, one per install component (cmake/Install.cmake), made by `cpack` in the
# build folder: libkarstgraph0, libkarstgraph-dev, karstgraph, python3-karstgraph, and the
# separate debug symbols of the library and the tool (-dbgsym .ddeb). packaging/debian/ holds the
# copyright, changelog, maintainer scripts and lintian overrides.
set(KG_DEBIAN ${PROJECT_SOURCE_DIR}/packaging/debian)
set(KG_DEBIAN_OUT ${PROJECT_BINARY_DIR}/packaging)
set(KG_PACKAGES runtime libkarstgraph0 development libkarstgraph-dev tool karstgraph python python3-karstgraph)

# Every package carries the copyright and the changelog, compressed as Debian wants it (gzip -9n:
# no name, no time stamp); and its lintian overrides where it has any.
configure_file(${KG_DEBIAN}/changelog ${KG_DEBIAN_OUT}/changelog COPYONLY)
execute_process(COMMAND gzip -9nf ${KG_DEBIAN_OUT}/changelog COMMAND_ERROR_IS_FATAL ANY)
while(KG_PACKAGES)
  list(POP_FRONT KG_PACKAGES component package)
  install(FILES ${KG_DEBIAN}/copyright ${KG_DEBIAN_OUT}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
  if(EXISTS ${KG_DEBIAN}/${package}.lintian-overrides)
    install(FILES ${KG_DEBIAN}/${package}.lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
      RENAME ${package} COMPONENT ${component})
  endif()
  string(TOUPPER ${component} component)
  set(CPACK_DEBIAN_${component}_PACKAGE_NAME ${package})
endwhile()

# The runtime package registers the class for every user when installed and removes it when
# removed; the class ids come from the header, the library by its soname.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)  # the prefix the installs see (CPACK_SET_DESTDIR)
file(READ ${PROJECT_SOURCE_DIR}/include/karstgraph/karstgraph.h header)
foreach(id CLSID IID)
  string(REGEX MATCH "KG_${id}_cTavixGraph = {[^;]*}}" init "${header}")
  string(REGEX MATCHALL "0x[0-9A-Fa-f]+" n "${init}")
  list(TRANSFORM n REPLACE "^0x" "")
  list(LENGTH n count)
  if(NOT count EQUAL 11)
    message(FATAL_ERROR "karstgraph.h: KG_${id}_cTavixGraph is not where the packaging looks for it")
  endif()
  list(JOIN n "" digits)
  list(GET n 0 1 2 head)
  list(JOIN head "-" head)
  string(SUBSTRING "${digits}" 16 4 clock)
  string(SUBSTRING "${digits}" 20 -1 node)
  string(TOUPPER "{${head}-${clock}-${node}}" KG_${id})
endforeach()
string(REGEX MATCH "#define KG_PROGID \"([^\"]+)\"" _ "${header}")
set(KG_PROGID ${CMAKE_MATCH_1})
set(KG_LIBRARY ${CPACK_PACKAGING_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/libkarstgraph.so.0)
configure_file(${KG_DEBIAN}/registry.sh.in ${KG_DEBIAN_OUT}/registry.sh @ONLY)
file(READ ${KG_DEBIAN_OUT}/registry.sh KG_REGISTRY_FUNCTIONS)
foreach(script postinst postrm)
  configure_file(${KG_DEBIAN}/${script}.in ${KG_DEBIAN_OUT}/${script} @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endforeach()

# The library's symbols, each with this version: a host built now needs at least this release.
# Made from the built library when it is installed, so it always lists what the library exports.
install(CODE "
  execute_process(COMMAND \"${CMAKE_NM}\" -D --defined-only \"$<TARGET_FILE:karstgraph>\"
    OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL \"[^\\n]* T [^\\n]*\" symbols \"\${symbols}\")
  set(text \"libkarstgraph.so.0 libkarstgraph0 #MINVER#\\n\")
  foreach(line IN LISTS symbols)
    string(REGEX REPLACE \".* T \" \"\" name \"\${line}\")
    string(APPEND text \" \${name}@Base ${PROJECT_VERSION}\\n\")
  endforeach()
  file(WRITE \"${KG_DEBIAN_OUT}/symbols\" \"\${text}\")" COMPONENT runtime)

set(CPACK_PACKAGE_NAME karstgraph)
set(CPACK_PACKAGE_VENDOR "KarstGraph developers")
set(CPACK_PACKAGE_CONTACT "KarstGraph developers <dev@karstgraph.invalid>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_SET_DESTDIR ON)  # installs see the prefix they will have, /usr, as the .pc file needs
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime development tool python)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The tool needs the library, which is in no installed package while the packages are made:
# dpkg-shlibdeps finds it as built (and adds nothing for it), and the tool's package depends on this
# very version of libkarstgraph0 as a component that depends on the runtime one.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_LIBRARY_OUTPUT_DIRECTORY})
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_RUNTIME_DEBUGINFO_PACKAGE ON)
set(CPACK_DEBIAN_TOOL_DEBUGINFO_PACKAGE ON)
# Our own postinst and postrm (CPack then writes none calling ldconfig by hand): the trigger runs it.
# The debug symbols go to -dbgsym packages, the binaries are stripped.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA
  ${KG_DEBIAN_OUT}/postinst ${KG_DEBIAN_OUT}/postrm ${KG_DEBIAN_OUT}/symbols ${KG_DEBIAN}/triggers)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_TOOL_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
set(CPACK_DEBIAN_PYTHON_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS "python3:any")

# Each package's description: a synopsis, then paragraphs of lines under 80 characters (CPack
# indents them).
set(about "KarstGraph reads a host's report grids, builds a value table and shows the
chart in a window of its own, with printing, styles and help.\n\n")
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "charting component with a C interface - shared library
${about}This package holds the shared library.")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "charting component with a C interface - development files
${about}This package holds the C header, the CMake package and the pkg-config file
to build a host against the library.")
set(CPACK_DEBIAN_TOOL_DESCRIPTION "charting component with a C interface - command-line tool
${about}This package holds the karstgraph tool: it describes and registers the
component and draws charts from a form file into PNG, SVG or PDF files.")
set(CPACK_DEBIAN_PYTHON_DESCRIPTION "charting component with a C interface - Python 3 module
${about}This package holds the Python 3 module over the C interface.")

include(CPack)
cpack_add_component(runtime)
cpack_add_component(development DEPENDS runtime)
cpack_add_component(tool DEPENDS runtime)
cpack_add_component(python DEPENDS runtime)
