qt_add_library(sillonet_lines STATIC)
target_include_directories(sillonet_lines PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(sillonet_lines PUBLIC Qt6::Widgets)
