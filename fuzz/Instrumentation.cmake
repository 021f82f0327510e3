# TAV_FUZZ builds the libFuzzer targets of fuzz/ (clang only, together with
# TAV_SANITIZE): every library is compiled with coverage instrumentation so
# the fuzzer sees the paths its inputs take through them.
if(TAV_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TAV_FUZZ needs clang (CXX=clang++): libFuzzer is part of clang")
  endif()
  if(NOT TAV_SANITIZE)
    message(FATAL_ERROR "TAV_FUZZ needs TAV_SANITIZE=ON: the fuzzer finds faults through the sanitizers")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
