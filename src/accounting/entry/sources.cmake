list(APPEND ACCOUNTING_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/AccountingWindows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EntryController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EntryFeedback.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EntryPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JournalArchive.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JournalArchivePage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JournalEntryController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JournalEntryPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JournalRules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PurchaseDescriptionBinding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TUnicoPDForm.cpp
)
