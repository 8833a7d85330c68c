mrx_test(mrx_collection_screen_tests GUI
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/collection_screen_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/desk_test_support.h
    LIBS mrx_desk_collection_screen)
