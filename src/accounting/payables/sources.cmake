list(APPEND ACCOUNTING_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/PayablesController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PayablesDialogController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TCreaScadenzePassiveForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TScadenzeSempliciForm.cpp
)
