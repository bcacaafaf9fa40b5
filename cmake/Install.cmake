# What an installation holds, in the four parts Debian splits a library into (see cmake/Package.cmake):
#   runtime      the shared library                                   -> libkarstgraph0
#   development  its C header, the .so link, CMake package, pkg-config -> libkarstgraph-dev
#   tool         the karstgraph tool, its manual page, the help files  -> karstgraph
#   python       the Python module and its example                    -> python3-karstgraph
# Only karstgraph and karstgraph_cli are named here: the static libraries inside the shared one
# stay private to the build. GNUInstallDirs is included (and the library folder chosen) in the
# top CMakeLists.txt, before the tests read it.
include(CMakePackageConfigHelpers)

set(KG_CMAKE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/KarstGraph)

target_include_directories(karstgraph PUBLIC $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
install(TARGETS karstgraph EXPORT KarstGraphTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT development)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/karstgraph DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
  COMPONENT development)

install(EXPORT KarstGraphTargets NAMESPACE KarstGraph:: DESTINATION ${KG_CMAKE_PACKAGE_DIR} COMPONENT development)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/KarstGraphConfig.cmake.in
  ${PROJECT_BINARY_DIR}/KarstGraphConfig.cmake INSTALL_DESTINATION ${KG_CMAKE_PACKAGE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/KarstGraphConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/KarstGraphConfig.cmake ${PROJECT_BINARY_DIR}/KarstGraphConfigVersion.cmake
  DESTINATION ${KG_CMAKE_PACKAGE_DIR} COMPONENT development)

# The .pc file names the prefix installed to, known only when installing (--prefix, or /usr for the
# packages): "-I/usr/include" is then a system folder pkg-config leaves out, not a path through
# pkgconfig/../../.. it cannot recognise.
install(CODE "
  set(KG_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
  set(CMAKE_INSTALL_INCLUDEDIR \"${CMAKE_INSTALL_INCLUDEDIR}\")
  set(CMAKE_INSTALL_LIBDIR \"${CMAKE_INSTALL_LIBDIR}\")
  set(PROJECT_VERSION \"${PROJECT_VERSION}\")
  configure_file(\"${PROJECT_SOURCE_DIR}/cmake/karstgraph.pc.in\" \"${PROJECT_BINARY_DIR}/karstgraph.pc\" @ONLY)"
  COMPONENT development)
install(FILES ${PROJECT_BINARY_DIR}/karstgraph.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT development)

# The tool links the shared library and finds it by a run path relative to itself: in the build
# tree in lib/ beside its bin/, in an installation under a prefix of one's own in <prefix>/<libdir>.
# Both are written when it is linked (a run path rewritten at install would be padded in the build
# tree with empty entries, which the loader reads as the current folder); installing keeps the one
# that applies. Under /usr, the packages' prefix, the library is in the loader's own folders and
# the tool gets no run path, as Debian wants. Without --library, `register` records the library the
# tool runs with.
set(KG_TOOL_RUNPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
if(NOT CMAKE_INSTALL_LIBDIR STREQUAL "lib")
  list(PREPEND KG_TOOL_RUNPATH "$ORIGIN/../lib")
endif()
set_target_properties(karstgraph_cli PROPERTIES BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH "${KG_TOOL_RUNPATH}")
install(TARGETS karstgraph_cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tool)
# (The install script runs under old policies, where `if(... STREQUAL "tool")` reads a variable named
# tool: this one is named like no component.)
install(CODE "
  set(kg_installed_tool \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:karstgraph_cli>\")
  if(CMAKE_INSTALL_PREFIX MATCHES \"^/usr/?$\")
    file(RPATH_REMOVE FILE \"\${kg_installed_tool}\")
  else()
    file(RPATH_SET FILE \"\${kg_installed_tool}\" NEW_RPATH \"\$ORIGIN/../${CMAKE_INSTALL_LIBDIR}\")
  endif()" COMPONENT tool)
# The tool looks for Help/ in <prefix>/share/karstgraph among other places.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/Help DESTINATION ${CMAKE_INSTALL_DATADIR}/karstgraph COMPONENT tool)

# Its manual page, made from its own --help. The text names the user's registration file: a home
# of "~" keeps the builder's own out of it.
find_program(KG_HELP2MAN help2man)
if(KG_HELP2MAN)
  set(man ${PROJECT_BINARY_DIR}/man/karstgraph.1)
  add_custom_command(OUTPUT ${man}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND ${CMAKE_COMMAND} -E env --unset=XDG_CONFIG_HOME --unset=KARSTGRAPH_REGISTRY HOME=~
      ${KG_HELP2MAN} --no-info --version-string=${PROJECT_VERSION}
      "--name=draw KarstGraph charts from a form file, and register the component" --output=${man}
      $<TARGET_FILE:karstgraph_cli>
    COMMAND gzip -9nf ${man}
    DEPENDS karstgraph_cli VERBATIM)
  add_custom_target(kg_manpage ALL DEPENDS ${man}.gz)
  install(FILES ${man}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tool)
else()
  message(STATUS "help2man not found: the tool is installed without its manual page")
endif()

# The Python module in KG_INSTALL_PYTHONDIR (top CMakeLists.txt). It finds the library from its own
# folder by the library's soname, else as the system finds it; its example goes with the docs.
file(RELATIVE_PATH KG_PYTHON_TO_LIBRARY /${KG_INSTALL_PYTHONDIR} /${CMAKE_INSTALL_LIBDIR}/libkarstgraph.so.0)
configure_file(${PROJECT_SOURCE_DIR}/python/karstgraph.py ${PROJECT_BINARY_DIR}/python/karstgraph.py @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/python/karstgraph.py DESTINATION ${KG_INSTALL_PYTHONDIR} COMPONENT python)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/python/chart_window.py
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/python3-karstgraph/examples COMPONENT python)

include(cmake/Package.cmake)
