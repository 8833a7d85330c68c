mrx_test(mrx_desk_dialog_tests GUI
    SOURCES collection_dialogs_test.cpp dialog_screens_test.cpp hostile_dialogs_test.cpp dialog_fixture.h
    LIBS mrx_desk_dialogs)
