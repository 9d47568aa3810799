list(APPEND SALES_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JobCardWindows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JobCardRules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JobCardSearch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JobCardData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JobCardsController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JobCardFromQuote.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JobCardFeeCommands.cpp
)
list(APPEND SALES_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JobCardPrints.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JobCardPrintData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JobCardsPrinting.cpp
)
list(APPEND SALES_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/TSchedeForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TOpzStampaSchedeForm.cpp
)
