list(APPEND ACCOUNTING_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/AccountBalances.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AccountCard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AccountCardController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BalanceSheet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BalancePrint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BalanceController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BooksCompany.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JournalPrint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JournalPrintController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PeriodFields.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrintOutput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VatSettlement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VatPrints.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VatPrintController.cpp
)
