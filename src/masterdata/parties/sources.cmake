list(APPEND MASTERDATA_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/PartyWindows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PartySearch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PartySave.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PartyDeletion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PartyRules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PartyPrints.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClientiController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PersonRegisterController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FornitoriController.cpp
)
list(APPEND MASTERDATA_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/PartyFormKit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TReferentiForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TClientiForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TPersonForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TFornitoriForm.cpp
)
