qt_add_library(sillonet_alignedit STATIC
    ${CMAKE_CURRENT_LIST_DIR}/AlignEdit.cpp ${CMAKE_CURRENT_LIST_DIR}/AlignEdit.h
    ${CMAKE_CURRENT_LIST_DIR}/AlignInput.cpp ${CMAKE_CURRENT_LIST_DIR}/AlignInput.h
    ${CMAKE_CURRENT_LIST_DIR}/AlignKeys.cpp ${CMAKE_CURRENT_LIST_DIR}/AlignKeys.h
    ${CMAKE_CURRENT_LIST_DIR}/AlignModes.cpp ${CMAKE_CURRENT_LIST_DIR}/AlignModes.h
    ${CMAKE_CURRENT_LIST_DIR}/AlignText.cpp ${CMAKE_CURRENT_LIST_DIR}/AlignText.h
    ${CMAKE_CURRENT_LIST_DIR}/HiddenSelection.cpp ${CMAKE_CURRENT_LIST_DIR}/HiddenSelection.h
    ${CMAKE_CURRENT_LIST_DIR}/RadioGroup.cpp ${CMAKE_CURRENT_LIST_DIR}/RadioGroup.h)
target_include_directories(sillonet_alignedit PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(sillonet_alignedit PUBLIC Qt6::Widgets sillonet_common)
