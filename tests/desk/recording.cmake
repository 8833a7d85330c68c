mrx_test(mrx_recording_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/recording_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/recording_walk_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/recording_failure_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/statement_count_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/recording_fixture.h
    LIBS mrx_desk_recording)
# The session fixture of the app tests.
target_include_directories(mrx_recording_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/app)
target_link_libraries(mrx_recording_tests PRIVATE Qt6::Test)
