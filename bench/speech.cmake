# Reading aloud: the segment builder over 500,000 characters, and a reading of a 50-page document from the text
# fetch to the first audio frame espeak-ng hands to the sound device.
tellaro_bench(NAME bench_speech SOURCES "${CMAKE_CURRENT_LIST_DIR}/speech_bench.cpp" LIBS morello2_core platform_speech)
