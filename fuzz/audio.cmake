# The WAVE header reader alone: the rest of the audio library needs Qt Multimedia.
wm_add_fuzzer(NAME fuzz_wave_header
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_wave_header.cpp ${CMAKE_SOURCE_DIR}/app/audio/WaveHeader.cpp
  LIBS Qt6::Core)
target_include_directories(fuzz_wave_header PRIVATE ${CMAKE_SOURCE_DIR}/app)
