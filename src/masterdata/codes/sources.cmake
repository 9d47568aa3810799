list(APPEND MASTERDATA_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/CodeTableWindows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GridCodeTables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PaymentTerms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VatCodes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TFormCodeTables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PriceLists.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PricePicker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RateChoice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListChoiceDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TRateChoosers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PriceListChooser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TGetListinoForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TListinoDefaultForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CompanySettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TImpostazioniForm.cpp
)
