# The small dialogs of the collection screen: amount to collect, surcharge
# of one line, deposit.
add_library(mrx_desk_dialogs STATIC
    collection_dialogs.cpp collection_dialogs.h
    box_keys.cpp box_keys.h
    frm_thsgir.cpp frm_thsgir.h
    frm_gbhes.cpp frm_gbhes.h
    frm_fazla.cpp frm_fazla.h)
target_link_libraries(mrx_desk_dialogs PUBLIC mrx_ui)
mrx_warnings(mrx_desk_dialogs)
