# The bundle: Info.plist beside a Resources folder, at share/wordmere below the build tree and the
# install prefix. In the build tree, Resources links to the source folder so edits show at once.
file(MAKE_DIRECTORY ${WORDMERE_BUNDLE_DIR})
configure_file(${CMAKE_SOURCE_DIR}/cmake/Info.plist.in ${WORDMERE_BUNDLE_DIR}/Info.plist @ONLY)
if(NOT EXISTS ${WORDMERE_BUNDLE_DIR}/Resources)
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/resources ${WORDMERE_BUNDLE_DIR}/Resources SYMBOLIC)
endif()
