# sil_add_test(NAME SOURCES files... LIBS libs... [ENV k=v...] [LABELS l...])
# Builds one Qt Test program and registers it with CTest, offscreen by default.
function(sil_add_test name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS;ENV;LABELS;WRAPPER" ${ARGN})
    qt_add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME ${name} COMMAND ${T_WRAPPER} $<TARGET_FILE:${name}>)
    # Each test its own state folder, so that no test meets another's (or the
    # user's) recovery copy.
    set(env QT_QPA_PLATFORM=offscreen LC_ALL=fr_FR.UTF-8 ASAN_OPTIONS=detect_leaks=1
        XDG_STATE_HOME=${CMAKE_BINARY_DIR}/tests/state/${name}
        "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ${T_ENV})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
    if(T_LABELS)
        set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
    endif()
endfunction()
