# The rules alone (no database, no widgets) are a library of their own: the
# admin tool's demo data uses them too.
set(FEES_RULES_SOURCES ${CMAKE_CURRENT_LIST_DIR}/FeeRules.cpp)
list(APPEND FEES_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/FeeSearch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FeeData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FeeDatasets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FeeGeneration.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FeesController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FeesPrinting.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FeePrint.cpp
)
list(APPEND FEES_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/FeeGrids.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TCompensiForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TRigaCompensoForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TDataCompensoForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JobCardFees.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FeeWindows.cpp
)
