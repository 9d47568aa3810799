list(APPEND ACCOUNTING_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ListFileWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListFileData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListaClientiFornitoriController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TListaClientiFornitoriForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListWindows.cpp
)
