# Two faults of JUCE 7.0.5's plug-in clients that users of this plug-in would
# meet, mended in a build-tree copy of the client's sources (the installed
# JUCE stays untouched). Configuration stops if the sources no longer hold the
# faulty lines, so a newer JUCE is never patched blindly.
#
# VST3: the client keeps the host's run loops in a multiset, one entry per
# open editor, but removes a closing editor's entry with erase (value), which
# drops every entry of that run loop. In a host that shares one run loop among
# its plug-in windows, closing one of two open editors then stops the other
# from being served (no events, no timers, no repaints) until an editor opens
# again. Mended: one entry goes per closing editor.
#
# LV2: the description document gives a choice parameter's scale points their
# normalised values (0, 0.5, 1) while the parameter's range is its own (0 to 2
# for "stereo"), so a host that offers the choices by name sets the wrong
# one. Mended: the scale points carry values in the parameter's range.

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
file(COPY "${_client_dir}/" DESTINATION "${_patched_dir}")

function(_velmora_mend_client file faulty mended)
    file(READ "${_client_dir}/${file}" text)
    string(FIND "${text}" "${faulty}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "JUCE's ${file} no longer holds the line this build mends; review cmake/JuceClientFixes.cmake")
    endif()
    string(REPLACE "${faulty}" "${mended}" text "${text}")
    file(WRITE "${_patched_dir}/${file}.new" "${text}")
    file(COPY_FILE "${_patched_dir}/${file}.new" "${_patched_dir}/${file}" ONLY_IF_DIFFERENT)
    file(REMOVE "${_patched_dir}/${file}.new")
endfunction()

_velmora_mend_client("VST3/juce_VST3_Wrapper.cpp"
    "refreshAttachedEventLoop ([this, runLoop] { hostRunLoops.erase (runLoop); });"
    "refreshAttachedEventLoop ([this, runLoop] { const auto it = hostRunLoops.find (runLoop); if (it != hostRunLoops.end()) hostRunLoops.erase (it); });")

_velmora_mend_client("LV2/juce_LV2_Client.cpp"
    "\"\\t\\trdf:value \" << value << \" ;\\n\""
    "\"\\t\\trdf:value \" << (dynamic_cast<const RangedAudioParameter*> (&param) != nullptr ? dynamic_cast<const RangedAudioParameter*> (&param)->convertFrom0to1 (value) : value) << \" ;\\n\"")

set_property(TARGET juce_audio_plugin_client_VST3 PROPERTY
    INTERFACE_SOURCES "${_patched_dir}/juce_audio_plugin_client_VST3.cpp")
set_property(TARGET juce_audio_plugin_client_LV2 PROPERTY
    INTERFACE_SOURCES "${_patched_dir}/juce_audio_plugin_client_LV2.cpp")
