# The collection entry screens: the registry-centred one (and its older
# form) and the day list of collections.
add_library(mrx_desk_entry_screens STATIC
    ${CMAKE_CURRENT_LIST_DIR}/entry_screen_base.cpp ${CMAKE_CURRENT_LIST_DIR}/entry_screen_base.h
    ${CMAKE_CURRENT_LIST_DIR}/frm_thslst1.cpp ${CMAKE_CURRENT_LIST_DIR}/frm_thslst1.h
    ${CMAKE_CURRENT_LIST_DIR}/frm_thslst1_widgets.cpp
    ${CMAKE_CURRENT_LIST_DIR}/frm_thslst.cpp ${CMAKE_CURRENT_LIST_DIR}/frm_thslst.h
    ${CMAKE_CURRENT_LIST_DIR}/desk_menu.cpp ${CMAKE_CURRENT_LIST_DIR}/desk_menu.h
    ${CMAKE_CURRENT_LIST_DIR}/collection_recorder.cpp ${CMAKE_CURRENT_LIST_DIR}/collection_recorder.h)
target_link_libraries(mrx_desk_entry_screens PUBLIC mrx_desk_entry mrx_desk mrx_registry mrx_menu mrx_desk_collection_screen mrx_desk_recording
    mrx_desk_receipt_output)
mrx_warnings(mrx_desk_entry_screens)
