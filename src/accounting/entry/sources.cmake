list(APPEND ACCOUNTING_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/EntryController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EntryFeedback.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JournalArchive.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JournalEntryController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JournalRules.cpp
)
