# The registry-centred entry screen's queries: quick search, open vouchers
# and their due state, debt totals, collections and the hand-over values.
add_library(mrx_desk_entry STATIC
    ${CMAKE_CURRENT_LIST_DIR}/entry_rules.cpp ${CMAKE_CURRENT_LIST_DIR}/entry_rules.h
    ${CMAKE_CURRENT_LIST_DIR}/entry_queries.cpp ${CMAKE_CURRENT_LIST_DIR}/entry_queries.h
    ${CMAKE_CURRENT_LIST_DIR}/entry_search.cpp
    ${CMAKE_CURRENT_LIST_DIR}/entry_list.cpp ${CMAKE_CURRENT_LIST_DIR}/entry_list.h
    ${CMAKE_CURRENT_LIST_DIR}/entry_day_list.cpp ${CMAKE_CURRENT_LIST_DIR}/entry_day_list.h
    ${CMAKE_CURRENT_LIST_DIR}/entry_actions.cpp ${CMAKE_CURRENT_LIST_DIR}/entry_actions.h)
target_link_libraries(mrx_desk_entry PUBLIC mrx_session)
mrx_warnings(mrx_desk_entry)
