# Receipts of the collection desk: the built-in layouts and the defined one
# as character-cell pages, and their way to the printer or a PDF file.
add_library(mrx_desk_receipt STATIC
    ${CMAKE_CURRENT_LIST_DIR}/receipt.cpp ${CMAKE_CURRENT_LIST_DIR}/receipt.h
    ${CMAKE_CURRENT_LIST_DIR}/receipt_parts.h
    ${CMAKE_CURRENT_LIST_DIR}/receipt_builtin.cpp
    ${CMAKE_CURRENT_LIST_DIR}/receipt_form.cpp
    ${CMAKE_CURRENT_LIST_DIR}/receipt_output.cpp ${CMAKE_CURRENT_LIST_DIR}/receipt_output.h)
target_link_libraries(mrx_desk_receipt PUBLIC mrx_desk mrx_admin)
mrx_warnings(mrx_desk_receipt)
