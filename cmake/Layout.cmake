# Helpers that give every target of ours the same shape.

# q_library(NAME <target> [SHARED|STATIC] SOURCES ... LIBS ...)
function(q_library)
  cmake_parse_arguments(A "SHARED;STATIC" "NAME" "SOURCES;LIBS;PUBLIC_INCLUDE" ${ARGN})
  if(A_STATIC)
    add_library(${A_NAME} STATIC ${A_SOURCES})
  else()
    add_library(${A_NAME} SHARED ${A_SOURCES})
  endif()
  target_include_directories(${A_NAME} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${A_NAME} PUBLIC ${A_LIBS})
  q_warnings(${A_NAME})
  q_precompiled(${A_NAME} code)
endfunction()

# Code that ends up inside a package (the package itself and any static
# library it links): its symbols stay private, and none is a GNU unique
# symbol, which would keep the package loaded after it is closed.
function(q_package_code target)
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -fno-gnu-unique)
  endif()
  q_precompiled(${target} package)
endfunction()

# A screen package: a shared object named exactly as the system names it,
# with the suffix ".Bpl", placed in the package folder.
function(q_screen_package)
  cmake_parse_arguments(A "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_library(${A_NAME} MODULE ${A_SOURCES})
  set_target_properties(${A_NAME} PROPERTIES
    PREFIX "" SUFFIX ".Bpl"
    LIBRARY_OUTPUT_DIRECTORY ${Q_DIST_DIR}/bpl)
  q_package_code(${A_NAME})
  target_include_directories(${A_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${A_NAME} PRIVATE ${A_LIBS})
  q_warnings(${A_NAME})
endfunction()

# A program of the system, named without extension, placed in dist/.
function(q_program)
  cmake_parse_arguments(A "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${A_NAME} ${A_SOURCES})
  target_include_directories(${A_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${A_NAME} PRIVATE ${A_LIBS})
  q_warnings(${A_NAME})
  q_precompiled(${A_NAME} code)
endfunction()

# q_test(NAME <target> SOURCES ... LIBS ... [LABELS ...] [TIMEOUT s] [LOCKS ...])
# Labels apply to every test of the folder. LOCKS names resources the tests
# may not share with other tests holding the same lock (ctest RESOURCE_LOCK),
# e.g. "main-program": processes found machine-wide by name.
# A GoogleTest binary whose main creates an offscreen QApplication and points
# the embedded Firebird engine at the build's configuration root.
function(q_test)
  cmake_parse_arguments(A "" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS;LOCKS" ${ARGN})
  add_executable(${A_NAME} ${A_SOURCES})
  set_target_properties(${A_NAME} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/testbin
    INSTALL_RPATH "$ORIGIN/../dist/lib;${CMAKE_INSTALL_RPATH}")
  target_include_directories(${A_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${A_NAME} PRIVATE q_testmain ${A_LIBS})
  q_warnings(${A_NAME})
  q_precompiled(${A_NAME} test)
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 120)
  endif()
  # The test main sets QT_QPA_PLATFORM and FIREBIRD itself.
  set(props TIMEOUT ${A_TIMEOUT})
  if(A_LOCKS)
    string(REPLACE ";" "\\;" locks "${A_LOCKS}")
    list(APPEND props RESOURCE_LOCK "${locks}")
  endif()
  if(A_LABELS)
    # Labels go on the folder: discovered tests take them from there, and a
    # list of several survives (test properties would split it).
    set_property(DIRECTORY APPEND PROPERTY LABELS ${A_LABELS})
  endif()
  gtest_discover_tests(${A_NAME}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${props})
endfunction()

# Adds every sub-folder of the current folder that has a CMakeLists.txt, in
# name order.
function(q_add_subfolders)
  file(GLOB dirs CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT dirs)
  foreach(dir IN LISTS dirs)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
