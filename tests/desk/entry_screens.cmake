mrx_test(mrx_desk_entry_screen_tests GUI
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/entry_screens_test.cpp ${CMAKE_CURRENT_LIST_DIR}/hostile_input_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/desk_road_test.cpp
    LIBS mrx_desk_entry_screens)
target_include_directories(mrx_desk_entry_screen_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/app)
target_compile_definitions(mrx_desk_entry_screen_tests PRIVATE
    MRX_DEMO_SETTINGS="${PROJECT_SOURCE_DIR}/scripts/demo-settings.ini")
