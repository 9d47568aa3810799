list(APPEND INVOICING_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/DocumentRules.cpp
)
list(APPEND INVOICING_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/DocumentKind.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DocumentData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DocumentNumbering.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DocumentController.cpp
)
