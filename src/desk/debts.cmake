# Debts of the collection screen: the work rows, the load of the offered
# debts, the picked rows and the split of a partial payment.
add_library(mrx_desk STATIC
    ${CMAKE_CURRENT_LIST_DIR}/work_area.cpp ${CMAKE_CURRENT_LIST_DIR}/work_area.h
    ${CMAKE_CURRENT_LIST_DIR}/offered_row.cpp ${CMAKE_CURRENT_LIST_DIR}/offered_row.h
    ${CMAKE_CURRENT_LIST_DIR}/debt_load.cpp ${CMAKE_CURRENT_LIST_DIR}/debt_load.h
    ${CMAKE_CURRENT_LIST_DIR}/debt_pick.cpp ${CMAKE_CURRENT_LIST_DIR}/debt_pick.h
    ${CMAKE_CURRENT_LIST_DIR}/picked_actions.cpp ${CMAKE_CURRENT_LIST_DIR}/picked_actions.h
    ${CMAKE_CURRENT_LIST_DIR}/offered_list.cpp ${CMAKE_CURRENT_LIST_DIR}/offered_list.h
    ${CMAKE_CURRENT_LIST_DIR}/voucher_change.cpp ${CMAKE_CURRENT_LIST_DIR}/voucher_change.h
    ${CMAKE_CURRENT_LIST_DIR}/collection_header.cpp ${CMAKE_CURRENT_LIST_DIR}/collection_header.h
    ${CMAKE_CURRENT_LIST_DIR}/collection_work.cpp ${CMAKE_CURRENT_LIST_DIR}/collection_work.h
    ${CMAKE_CURRENT_LIST_DIR}/hand_over.h
    ${CMAKE_CURRENT_LIST_DIR}/accrual_split.cpp ${CMAKE_CURRENT_LIST_DIR}/accrual_split.h)
target_link_libraries(mrx_desk PUBLIC mrx_session)
mrx_warnings(mrx_desk)
