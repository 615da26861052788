# The quiz engine's content reader and line parser.
if(NOT TARGET wm_state)
  add_subdirectory(${CMAKE_SOURCE_DIR}/app/state ${CMAKE_BINARY_DIR}/state)
endif()
if(NOT TARGET wm_engine)
  add_subdirectory(${CMAKE_SOURCE_DIR}/app/engine ${CMAKE_BINARY_DIR}/engine)
endif()
wm_add_fuzzer(NAME fuzz_content_reader SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_content_reader.cpp LIBS wm_engine)
