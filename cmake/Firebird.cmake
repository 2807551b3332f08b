# Firebird 3 embedded: client library, headers of the object-oriented API,
# and an installation-local configuration root (the FIREBIRD folder).
find_path(FIREBIRD_INCLUDE_DIR firebird/Interface.h REQUIRED)
find_library(FIREBIRD_CLIENT_LIBRARY NAMES fbclient libfbclient.so.2 REQUIRED)
if(NOT TARGET Firebird::fbclient)
  add_library(Firebird::fbclient UNKNOWN IMPORTED)
  set_target_properties(Firebird::fbclient PROPERTIES
    IMPORTED_LOCATION ${FIREBIRD_CLIENT_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${FIREBIRD_INCLUDE_DIR})
endif()

set(Q_FIREBIRD_SYSTEM_DIR /usr/lib/x86_64-linux-gnu/firebird/3.0 CACHE PATH
    "Folder of the system's Firebird 3 plugins, intl and messages")
set(Q_FIREBIRD_ROOT_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/../tools/make-firebird-root.sh)

# Lays out a configuration root for the embedded engine whose external
# tables are confined to <root>/ext (tests make their load folders there).
function(q_prepare_firebird_root root)
  file(MAKE_DIRECTORY ${root}/ext)
  execute_process(
    COMMAND bash ${Q_FIREBIRD_ROOT_SCRIPT} ${root} ${Q_FIREBIRD_SYSTEM_DIR} ${root}/ext
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "Could not prepare the Firebird root ${root}")
  endif()
  # A changed script lays the root out again.
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${Q_FIREBIRD_ROOT_SCRIPT})
endfunction()
