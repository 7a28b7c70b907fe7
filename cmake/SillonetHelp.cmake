# sil_compile_help(OUTPUT file.chm DIRECTORY folder PROJECT name.hhp SOURCES files...)
#
# Compiles an HTML Help project with chmcmd into OUTPUT. chmcmd writes beside
# the project file, so it works on a copy of DIRECTORY in the build tree;
# SOURCES (relative to DIRECTORY) are what the copy depends on. The result is
# then given a fixed compile time (tools/chmstamp.cpp), so that the same
# pages give the same bytes whenever and wherever they are compiled.
#
# chmcmd's binary keyword index ($WWKeywordLinks) carries stray memory and
# differs from run to run: projects say "Binary Index=No", and readers take
# the index from the project's sitemap.
find_program(CHMCMD_EXECUTABLE chmcmd)

if(CHMCMD_EXECUTABLE AND NOT TARGET sillonet_chmstamp)
    add_executable(sillonet_chmstamp ${CMAKE_CURRENT_LIST_DIR}/../tools/chmstamp.cpp)
    set_target_properties(sillonet_chmstamp PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    target_link_libraries(sillonet_chmstamp PRIVATE ChmLib::ChmLib)
endif()

function(sil_compile_help)
    cmake_parse_arguments(H "" "OUTPUT;DIRECTORY;PROJECT" "SOURCES" ${ARGN})
    if(NOT CHMCMD_EXECUTABLE)
        message(FATAL_ERROR "sil_compile_help: chmcmd not found (install fp-utils)")
    endif()
    get_filename_component(name ${H_PROJECT} NAME_WE)
    get_filename_component(out_dir ${H_OUTPUT} DIRECTORY)
    set(stage ${CMAKE_CURRENT_BINARY_DIR}/${name}-stage)
    list(TRANSFORM H_SOURCES PREPEND ${H_DIRECTORY}/ OUTPUT_VARIABLE sources)
    add_custom_command(
        OUTPUT ${H_OUTPUT}
        COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
        COMMAND ${CMAKE_COMMAND} -E copy_directory ${H_DIRECTORY} ${stage}
        COMMAND ${CMAKE_COMMAND} -E chdir ${stage} ${CHMCMD_EXECUTABLE} --verbosity 1 ${H_PROJECT}
        COMMAND sillonet_chmstamp ${stage}/${name}.chm
        COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
        COMMAND ${CMAKE_COMMAND} -E copy ${stage}/${name}.chm ${H_OUTPUT}
        DEPENDS ${sources} sillonet_chmstamp
        COMMENT "Compiling the help file ${name}.chm"
        VERBATIM)
endfunction()
