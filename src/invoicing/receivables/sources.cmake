list(APPEND INVOICING_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ReceivablesController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TScadenzeForm.cpp
)
