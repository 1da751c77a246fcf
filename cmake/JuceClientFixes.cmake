# Faults of JUCE 7.0.5's plug-in clients that users of this plug-in would
# meet, mended in a build-tree copy of the client's sources (the installed
# JUCE stays untouched). Each mend is a unified diff in juce-client-patches/,
# opening with why it exists, with paths relative to JUCE's
# juce_audio_plugin_client folder (patch -p1); they apply in the order of
# their numbered names, each to the output of those before it. A diff that
# does not apply exactly (no fuzz, no offset) stops configuration with its
# name, so a newer JUCE is never patched blindly. Adding a mend is adding a
# file there.
#
# The files a mend touches are copied with LF line endings (JUCE's have CRLF)
# before the diffs apply, and the diffs are taken against such copies.

find_program(VELMORA_PATCH_TOOL patch REQUIRED)

set(_client_sources)
foreach(_format VST3 LV2)
    get_target_property(_sources juce_audio_plugin_client_${_format} INTERFACE_SOURCES)
    list(FILTER _sources INCLUDE REGEX "/juce_audio_plugin_client_${_format}\\.cpp$")
    list(LENGTH _sources _count)
    if(NOT _count EQUAL 1)
        message(FATAL_ERROR "JUCE's ${_format} client source was not found where JUCE 7.0.5 keeps it")
    endif()
    list(APPEND _client_sources ${_sources})
endforeach()

list(GET _client_sources 0 _first_source)
get_filename_component(_client_dir "${_first_source}" DIRECTORY)
set(_patched_dir "${CMAKE_BINARY_DIR}/juce_patched/juce_audio_plugin_client")
set(_staging_dir "${CMAKE_BINARY_DIR}/CMakeFiles/juce_client_patching")

# A new, changed or removed diff configures again.
file(GLOB _patches CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/juce-client-patches/*.patch")
list(SORT _patches)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_patches})

# The files the diffs touch, from their "+++ b/<file>" lines, copied to a
# staging folder where the diffs apply.
file(REMOVE_RECURSE "${_staging_dir}")
set(_mended_files)
foreach(_patch IN LISTS _patches)
    get_filename_component(_patch_name "${_patch}" NAME)
    file(STRINGS "${_patch}" _headers REGEX "^\\+\\+\\+ ")
    foreach(_header IN LISTS _headers)
        string(REGEX REPLACE "^\\+\\+\\+ [^/]*/([^\t]*).*$" "\\1" _file "${_header}")
        if(_file IN_LIST _mended_files)
            continue()
        endif()
        if(NOT EXISTS "${_client_dir}/${_file}")
            message(FATAL_ERROR "The JUCE client mend ${_patch_name} changes ${_file}, which ${_client_dir} does not hold; review cmake/juce-client-patches/${_patch_name}")
        endif()
        file(READ "${_client_dir}/${_file}" _text)
        string(REPLACE "\r\n" "\n" _text "${_text}")
        file(WRITE "${_staging_dir}/${_file}" "${_text}")
        list(APPEND _mended_files "${_file}")
    endforeach()
endforeach()

foreach(_patch IN LISTS _patches)
    get_filename_component(_patch_name "${_patch}" NAME)
    execute_process(
        COMMAND "${VELMORA_PATCH_TOOL}" --strip=1 --fuzz=0 --forward --batch
                --no-backup-if-mismatch --reject-file=-
                --directory=${_staging_dir} --input=${_patch}
        RESULT_VARIABLE _result
        OUTPUT_VARIABLE _output
        ERROR_VARIABLE _output)
    if(NOT _result EQUAL 0 OR _output MATCHES "offset|fuzz")
        message(FATAL_ERROR "JUCE's client sources in ${_client_dir} no longer take the mend ${_patch_name} exactly; review cmake/juce-client-patches/${_patch_name}. patch said:\n${_output}")
    endif()
endforeach()

# The copy leaves the mended files out and each mended file is written only
# when its text changed, so configuring again rebuilds nothing.
set(_excluded)
foreach(_file IN LISTS _mended_files)
    get_filename_component(_name "${_file}" NAME)
    list(APPEND _excluded PATTERN "${_name}" EXCLUDE)
endforeach()
file(COPY "${_client_dir}/" DESTINATION "${_patched_dir}" ${_excluded})
foreach(_file IN LISTS _mended_files)
    get_filename_component(_folder "${_patched_dir}/${_file}" DIRECTORY)
    file(MAKE_DIRECTORY "${_folder}")
    file(COPY_FILE "${_staging_dir}/${_file}" "${_patched_dir}/${_file}" ONLY_IF_DIFFERENT)
endforeach()
file(REMOVE_RECURSE "${_staging_dir}")

set_property(TARGET juce_audio_plugin_client_VST3 PROPERTY
    INTERFACE_SOURCES "${_patched_dir}/juce_audio_plugin_client_VST3.cpp")
set_property(TARGET juce_audio_plugin_client_LV2 PROPERTY
    INTERFACE_SOURCES "${_patched_dir}/juce_audio_plugin_client_LV2.cpp")
