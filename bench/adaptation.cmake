# The text adaptation engines over a French text of 100,000 words in the editor control: the syllable treatment
# with silent letters beside the bare cut of its words, complex sounds and consonants and vowels beside a pass that
# only reads the text, alternate lines and word spacing, with the time and memory of each one's undo.
tellaro_bench(NAME bench_adaptation SOURCES "${CMAKE_CURRENT_LIST_DIR}/adaptation_bench.cpp" LIBS morello2_core)
