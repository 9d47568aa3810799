list(APPEND ACCOUNTING_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/IntraCommunityCopy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VatArchive.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VatArchivePage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VatRegistrationController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VatRegistrationPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VatRules.cpp
)
