# Q_FUZZ=ON (clang only, its own build folder: tools/fuzz.sh) instruments
# every target for libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer; q_fuzzer() adds one fuzz target.
option(Q_FUZZ "Build the libFuzzer targets (clang only)" OFF)
if(Q_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "Q_FUZZ needs clang: CC=clang CXX=clang++")
endif()
if(Q_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# q_fuzzer(<name> <source>... [LIBS <target>...])
function(q_fuzzer name)
  if(NOT Q_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "" "LIBS" ${ARGN})
  add_executable(${name} ${F_UNPARSED_ARGUMENTS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/testbin
    INSTALL_RPATH "$ORIGIN/../dist/lib;${CMAKE_INSTALL_RPATH}")
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE -g -O1)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE Qt6::Core ${F_LIBS})
endfunction()
