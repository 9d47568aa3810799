list(APPEND ACCOUNTING_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/AccountingWidgets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CausalsRegister.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChartController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SubAccounts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TCausaliContabiliForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TCercaCausaliContiForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TMastriForm.cpp
)
