qt_add_library(sillonet_lines STATIC
    ${CMAKE_CURRENT_LIST_DIR}/LineGeometry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LineGeometry.h
    ${CMAKE_CURRENT_LIST_DIR}/Lines.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Lines.h
)
target_include_directories(sillonet_lines PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(sillonet_lines PUBLIC Qt6::Widgets)
