list(APPEND STATISTICS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/TurnoverRules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TurnoverQuery.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StatisticheController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StatisticsPrint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TurnoverChartView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TStatisticheForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StatisticsWindows.cpp
)
