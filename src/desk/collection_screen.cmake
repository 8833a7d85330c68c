# The collection screen: the offered debts, the picked rows, free lines,
# surcharges and the voucher fields, for the standard and the older screen.
add_library(mrx_desk_collection_screen STATIC
    ${CMAKE_CURRENT_LIST_DIR}/collection_screen_logic.cpp ${CMAKE_CURRENT_LIST_DIR}/collection_screen_logic.h
    ${CMAKE_CURRENT_LIST_DIR}/frm_tahsil.cpp ${CMAKE_CURRENT_LIST_DIR}/frm_tahsil.h
    ${CMAKE_CURRENT_LIST_DIR}/frm_tahsil_widgets.cpp
    ${CMAKE_CURRENT_LIST_DIR}/frm_tahsil_lists.cpp
    ${CMAKE_CURRENT_LIST_DIR}/grid_new_row.cpp ${CMAKE_CURRENT_LIST_DIR}/grid_new_row.h)
target_link_libraries(mrx_desk_collection_screen PUBLIC mrx_desk mrx_desk_dialogs mrx_desk_receipt mrx_admin)
mrx_warnings(mrx_desk_collection_screen)
