# Q_SANITIZE=ON builds every target with AddressSanitizer and
# UndefinedBehaviorSanitizer (./test.sh --sanitize, its own build folder).
# Undefined behaviour stops the test that meets it.
option(Q_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(Q_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  # GCC's flow analysis sees uninitialised reads in the instrumented code
  # that are not there (std::variant members of ds::Value).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-maybe-uninitialized)
  endif()
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined)
endif()
