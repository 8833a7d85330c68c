mrx_test(mrx_desk_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/accrual_split_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/debt_load_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/debt_pick_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/offered_list_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/voucher_change_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/collection_header_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/collection_work_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/debt_fixture.h
            ${CMAKE_CURRENT_LIST_DIR}/desk_test_support.h
    LIBS mrx_desk)
# The session fixture of the app tests.
target_include_directories(mrx_desk_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/app)
target_link_libraries(mrx_desk_tests PRIVATE Qt6::Test)
