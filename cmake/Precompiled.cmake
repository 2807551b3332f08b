# Precompiled headers (GCC): the heavy Qt and standard headers are compiled
# once per kind of target and reused by every target of that kind. A GCC
# precompiled header is used only when each macro defined while it was built
# is defined the same way, and code generation flags such as -fpie and the
# visibility match, so the carriers are built with our warning options and
# no macro but NDEBUG and QT_NO_DEBUG (Qt's *_LIB macros appear nowhere in
# its headers):
#   code:    libraries and programs
#   package: code built with hidden visibility (q_package_code), with widgets
#   test:    test programs, with GoogleTest
option(Q_PCH "Precompiled Qt headers (GCC only)" ON)
if(Q_PCH AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(Q_PCH OFF)
endif()

set(q_pch_headers
  <algorithm> <functional> <map> <memory> <optional> <vector>
  <QtCore/QByteArray> <QtCore/QCoreApplication> <QtCore/QDate> <QtCore/QDateTime>
  <QtCore/QDir> <QtCore/QFile> <QtCore/QFileInfo> <QtCore/QHash> <QtCore/QList>
  <QtCore/QMap> <QtCore/QObject> <QtCore/QRegularExpression> <QtCore/QSet>
  <QtCore/QString> <QtCore/QStringList> <QtCore/QTimer> <QtCore/QVariant>)
# Only the screen packages are mostly widget code: everywhere else a bigger
# header costs more to load than it saves (measured on src/core, src/platform).
set(q_pch_widgets
  <QtWidgets/QApplication> <QtWidgets/QCheckBox> <QtWidgets/QComboBox>
  <QtWidgets/QDialog> <QtWidgets/QHBoxLayout> <QtWidgets/QHeaderView>
  <QtWidgets/QLabel> <QtWidgets/QLineEdit> <QtWidgets/QMessageBox>
  <QtWidgets/QPushButton> <QtWidgets/QTableView> <QtWidgets/QVBoxLayout>
  <QtWidgets/QWidget>)

# q_pch_carrier(<kind> [headers...]): an object library that only builds the
# precompiled header of that kind.
function(q_pch_carrier kind)
  set(src ${CMAKE_BINARY_DIR}/pch/${kind}.cpp)
  if(NOT EXISTS ${src})
    file(WRITE ${src} "// Only carries the precompiled header.\n")
  endif()
  add_library(q_pch_${kind} OBJECT ${src})
  set_target_properties(q_pch_${kind} PROPERTIES AUTOMOC OFF)
  foreach(qt Core Gui Widgets)
    target_include_directories(q_pch_${kind} SYSTEM PRIVATE
      $<TARGET_PROPERTY:Qt6::${qt},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  target_compile_definitions(q_pch_${kind} PRIVATE QT_NO_DEBUG)
  target_compile_options(q_pch_${kind} PRIVATE -fPIC)
  # -Wpedantic changes the predefined macros (__cpp_runtime_arrays).
  q_warnings(q_pch_${kind})
  set(headers)
  foreach(h IN LISTS q_pch_headers ARGN)
    list(APPEND headers "$<$<COMPILE_LANGUAGE:CXX>:${h}>")
  endforeach()
  target_precompile_headers(q_pch_${kind} PRIVATE ${headers})
endfunction()

if(Q_PCH)
  q_pch_carrier(code)
  q_pch_carrier(package ${q_pch_widgets})
  set_target_properties(q_pch_package PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  q_pch_carrier(test <gtest/gtest.h>)
  target_compile_definitions(q_pch_test PRIVATE GTEST_HAS_PTHREAD=1)
endif()

# q_precompiled(<target> code|package|test): the target reuses that kind's
# precompiled header (a later call replaces an earlier one).
function(q_precompiled target kind)
  if(NOT Q_PCH)
    return()
  endif()
  set_property(TARGET ${target} PROPERTY PRECOMPILE_HEADERS_REUSE_FROM q_pch_${kind})
  add_dependencies(${target} q_pch_${kind})
endfunction()
