list(APPEND ACCOUNTING_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ClosingRules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/YearClosingController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TChiusuraContabilitaForm.cpp
)
