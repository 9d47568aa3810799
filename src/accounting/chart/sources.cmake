list(APPEND ACCOUNTING_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/CausalsRegister.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChartController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SubAccounts.cpp
)
