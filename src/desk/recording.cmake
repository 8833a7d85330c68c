# Recording a collection: the voucher, its numbers, the stamped lines and the
# partial payment's walk.
add_library(mrx_desk_recording STATIC
    ${CMAKE_CURRENT_LIST_DIR}/recording.cpp ${CMAKE_CURRENT_LIST_DIR}/recording.h
    ${CMAKE_CURRENT_LIST_DIR}/recording_steps.h
    ${CMAKE_CURRENT_LIST_DIR}/recording_numbers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/recording_walk.cpp)
target_link_libraries(mrx_desk_recording PUBLIC mrx_desk)
mrx_warnings(mrx_desk_recording)
