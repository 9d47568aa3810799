list(APPEND INVOICING_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ArchiveSearch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DocumentListSheet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ArchivioDocController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TArchivioDocForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ArchiveWindows.cpp
)
