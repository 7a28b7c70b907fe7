# sil_add_fuzzer(NAME SOURCES files... LIBS libs...)
# A libFuzzer target with AddressSanitizer and UndefinedBehaviorSanitizer, or,
# with SILLONET_FUZZ_COVERAGE, with clang's source coverage instead so that
# llvm-cov can tell what a corpus reaches.
option(SILLONET_FUZZ_COVERAGE "Build the fuzz targets for coverage reports, without sanitizers" OFF)

function(sil_add_fuzzer name)
    cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
    if(SILLONET_FUZZ_COVERAGE)
        set(flags -fsanitize=fuzzer -fprofile-instr-generate -fcoverage-mapping)
    else()
        set(flags -fsanitize=fuzzer,address,undefined -fno-omit-frame-pointer
            -fno-sanitize-recover=undefined)
    endif()
    add_executable(${name} ${F_SOURCES})
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
    target_compile_options(${name} PRIVATE ${flags})
    target_link_options(${name} PRIVATE ${flags})
    target_link_libraries(${name} PRIVATE Qt6::Core ${F_LIBS})
endfunction()
