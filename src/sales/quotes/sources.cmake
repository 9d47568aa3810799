list(APPEND SALES_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QuoteWindows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuoteRules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RtfText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuoteDataRules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SmtpMail.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuoteTexts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuotesController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuotePrint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TPreventiviForm.cpp
)
# The production mail goes out over SMTP through libcurl; linked once the
# library target exists.
find_package(CURL REQUIRED)
cmake_language(DEFER CALL target_link_libraries versatio_sales PUBLIC CURL::libcurl)
