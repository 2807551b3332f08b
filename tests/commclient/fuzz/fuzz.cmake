# libFuzzer targets for the parsers of the server's input. Built only with
# clang and -DQ_FUZZ=ON (a separate build folder):
#   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DQ_FUZZ=ON
#   cmake --build build-fuzz --target fuzz_tokenizer fuzz_macros fuzz_tmodem
#   build-fuzz/testbin/fuzz_macros -max_total_time=60
option(Q_FUZZ "Build the libFuzzer targets (clang only)" OFF)
if(Q_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(q_cc ${CMAKE_SOURCE_DIR}/src/commclient)
  function(q_fuzz_target name)
    add_executable(${name} ${ARGN})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/testbin
      INSTALL_RPATH "$ORIGIN/../dist/lib;${CMAKE_INSTALL_RPATH}")
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined -g -O1)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${name} PRIVATE Qt6::Core)
  endfunction()
  q_fuzz_target(fuzz_tokenizer ${CMAKE_CURRENT_LIST_DIR}/fuzz_tokenizer.cpp ${q_cc}/Tokenizer.cpp)
  q_fuzz_target(fuzz_macros ${CMAKE_CURRENT_LIST_DIR}/fuzz_macros.cpp ${q_cc}/MacroExpander.cpp)
  q_fuzz_target(fuzz_tmodem ${CMAKE_CURRENT_LIST_DIR}/fuzz_tmodem.cpp ${q_cc}/TModem.cpp ${q_cc}/PathJail.cpp)
  target_link_libraries(fuzz_tmodem PRIVATE q_platform)
endif()
