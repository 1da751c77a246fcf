# Embedded resource tables: the files of one or more art folders compiled into
# the plug-in as named byte blocks, by the ArtTableGenerator build tool.

# mirl_art_files(<out-var> <folder> <file name>...)
# The full paths of the named files of one art folder, sorted by name (byte
# order), which is their order in the table. Configuring stops with a message
# naming every listed file that is missing; files not listed (previews, notes)
# stay out of the table.
function(mirl_art_files out folder)
    set(names ${ARGN})
    list(SORT names)
    set(paths)
    set(missing)
    foreach(name IN LISTS names)
        if(EXISTS "${folder}/${name}" AND NOT IS_DIRECTORY "${folder}/${name}")
            list(APPEND paths "${folder}/${name}")
        else()
            list(APPEND missing "${folder}/${name}")
        endif()
    endforeach()
    if(missing)
        list(JOIN missing "\n  " missing_text)
        message(FATAL_ERROR "Art file missing:\n  ${missing_text}")
    endif()
    set(${out} ${paths} PARENT_SCOPE)
endfunction()

# The generator itself: plain C++, built for the build machine. Script mode
# (cmake -P) only needs mirl_art_files.
if(NOT CMAKE_SCRIPT_MODE_FILE AND NOT TARGET mirl_art_table_generator)
    add_executable(mirl_art_table_generator ${CMAKE_CURRENT_LIST_DIR}/ArtTableGenerator.cpp)
    target_compile_features(mirl_art_table_generator PRIVATE cxx_std_17)
    target_link_libraries(mirl_art_table_generator PRIVATE mirl_warnings)
endif()

# mirl_add_art_table(<target> NAMESPACE <namespace> HEADER <header name> FILES <path>...
#                    [WARNINGS <target>])
# An OBJECT library holding the table of the files, in the order given; its
# header is reachable as #include <header name>. The table is generated again
# when a file's bytes change, and only the changed blocks are recompiled.
# WARNINGS as for mirl_add_kit: mirl_warnings when not given.
function(mirl_add_art_table target)
    cmake_parse_arguments(ARG "" "NAMESPACE;HEADER;WARNINGS" "FILES" ${ARGN})
    if(NOT ARG_NAMESPACE OR NOT ARG_HEADER OR NOT ARG_FILES)
        message(FATAL_ERROR "mirl_add_art_table needs NAMESPACE, HEADER and FILES")
    endif()
    if(NOT ARG_WARNINGS)
        set(ARG_WARNINGS mirl_warnings)
    endif()

    set(dir "${CMAKE_CURRENT_BINARY_DIR}/${target}")
    set(outputs "${dir}/${ARG_HEADER}" "${dir}/${ARG_NAMESPACE}Table.cpp")
    list(LENGTH ARG_FILES count)
    math(EXPR last "${count} - 1")
    foreach(index RANGE ${last})
        list(APPEND outputs "${dir}/${ARG_NAMESPACE}Data${index}.cpp")
    endforeach()
    file(MAKE_DIRECTORY "${dir}")

    # Depending on the files themselves (not just on their list) is what makes
    # an edited picture reach the build.
    add_custom_command(OUTPUT ${outputs}
        COMMAND mirl_art_table_generator ${ARG_NAMESPACE} ${ARG_HEADER} "${dir}" ${ARG_FILES}
        DEPENDS mirl_art_table_generator ${ARG_FILES}
        COMMENT "Generating the resource table ${ARG_NAMESPACE} (${count} files)"
        VERBATIM)

    add_library(${target} OBJECT ${outputs})
    target_include_directories(${target} PUBLIC "${dir}")
    target_compile_features(${target} PRIVATE cxx_std_17)
    target_link_libraries(${target} PRIVATE ${ARG_WARNINGS})
    # The blocks are single string literals, longer than the minimum a
    # compiler must accept; g++ and clang take them whole.
    target_compile_options(${target} PRIVATE -Wno-overlength-strings)
endfunction()
