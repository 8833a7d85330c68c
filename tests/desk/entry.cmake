mrx_test(mrx_desk_entry_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/entry_rules_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/entry_queries_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/entry_list_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/entry_actions_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/entry_fixture.h
    LIBS mrx_desk_entry)
