# JUCE 7.0.5's VST3 client keeps the host's run loops in a multiset, one entry
# per open editor, but removes a closing editor's entry with erase (value),
# which drops every entry of that run loop. In a host that shares one run loop
# among its plug-in windows, closing one of two open editors of this bundle
# then stops the other from being served (no events, no timers, no repaints)
# until an editor opens again. The fix, one entry removed per closing editor,
# is applied to a build-tree copy of the client's sources; the installed JUCE
# stays untouched. Configuration stops if the JUCE sources no longer match.

get_target_property(_vst3_client_sources juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
list(FILTER _vst3_client_sources INCLUDE REGEX "/juce_audio_plugin_client_VST3\\.cpp$")
list(LENGTH _vst3_client_sources _vst3_client_count)

if(NOT _vst3_client_count EQUAL 1)
    message(FATAL_ERROR "JUCE's VST3 client source was not found where JUCE 7.0.5 keeps it")
endif()

get_filename_component(_client_dir "${_vst3_client_sources}" DIRECTORY)
set(_patched_dir "${CMAKE_BINARY_DIR}/juce_patched/juce_audio_plugin_client")
set(_wrapper "VST3/juce_VST3_Wrapper.cpp")
set(_faulty "refreshAttachedEventLoop ([this, runLoop] { hostRunLoops.erase (runLoop); });")
set(_mended "refreshAttachedEventLoop ([this, runLoop] { const auto it = hostRunLoops.find (runLoop); if (it != hostRunLoops.end()) hostRunLoops.erase (it); });")

file(READ "${_client_dir}/${_wrapper}" _wrapper_text)
string(FIND "${_wrapper_text}" "${_faulty}" _faulty_at)

if(_faulty_at EQUAL -1)
    message(FATAL_ERROR "JUCE's VST3 client no longer holds the run-loop removal this build mends; review cmake/JuceVst3RunLoopFix.cmake")
endif()

file(COPY "${_client_dir}/" DESTINATION "${_patched_dir}")
string(REPLACE "${_faulty}" "${_mended}" _wrapper_text "${_wrapper_text}")
file(WRITE "${_patched_dir}/${_wrapper}.new" "${_wrapper_text}")
file(COPY_FILE "${_patched_dir}/${_wrapper}.new" "${_patched_dir}/${_wrapper}" ONLY_IF_DIFFERENT)
file(REMOVE "${_patched_dir}/${_wrapper}.new")

set_property(TARGET juce_audio_plugin_client_VST3 PROPERTY
    INTERFACE_SOURCES "${_patched_dir}/juce_audio_plugin_client_VST3.cpp")
