# Receipts: the layouts as pages of text, the printer preparation and the
# PDF written where there is no printer (fonts: a GUI application).
mrx_test(mrx_receipt_tests GUI
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/receipt_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/receipt_form_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/receipt_sheets_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/receipt_fixture.h
            ${CMAKE_CURRENT_LIST_DIR}/desk_test_support.h
    LIBS mrx_desk_receipt)
