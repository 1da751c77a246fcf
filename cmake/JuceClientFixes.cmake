# Faults of JUCE 7.0.5's plug-in clients that users of this plug-in would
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
#
# LV2: the client writes the bypass parameter from the host's "enabled" port
# before every block, so the parameter snaps back to the port within a block:
# the face's ON switch and automation of "Bypass" do nothing, and a patch:Set
# for "bypass" goes to the host with every block. It also reads the port as
# enabled only above 0.5, where LV2 says above zero. Mended, as LV2 defines the
# port: while it reads zero or below, the plug-in passes audio unmodified
# whatever "Bypass" says, and "Bypass" is set On so the face shows the unit
# off; when it rises above zero, "Bypass" goes Off; while it stays above zero,
# "Bypass" rules (the ON switch, automation, a restored state), and the first
# block leaves a restored "Bypass" as it is. run gains one int and two
# comparisons; the parameter is written only when the port moves.
#
# LV2: the client ignores a host's patch:Get, so a host that asks for the
# current values (Ardour does when its generic control window opens) shows 0
# for every parameter after a session reload. Mended: a patch:Get for the
# plug-in sends a patch:Set for every parameter, or for the one it names, in
# the next notify output, through the client's own lock-free change flags.
#
# LV2: the description document declares no unit for any parameter, so hosts
# show the faders as bare numbers. Mended: a parameter labelled "dB" carries
# units:unit units:db.
#
# LV2: the state restore hands the count before the state string's dot to
# MemoryBlock::fromBase64Encoding, which reads it as a signed int and sizes
# the block by it: a count of -1 (a flipped byte, a hand edit) asks for
# 2^64 - 1 bytes, and the std::bad_alloc leaves the restore callback into
# the host, which ends in std::terminate. Mended: the restore decodes only a
# count of plain digits no greater than its characters after the dot can
# carry (six bits each), and refuses any other with LV2_STATE_ERR_UNKNOWN,
# leaving the state as it was; and the state interface's save and restore
# callbacks catch any exception and report LV2_STATE_ERR_UNKNOWN, so none
# unwinds into a host.
#
# VST3: setStateInformation takes the 64-bit private-data size from the
# JUCEPrivateData tail on trust and subtracts it from the state's size: a
# size larger than the state wraps, and the plug-in is handed a size up to
# 2 GB larger than the data (read past its end). Mended: the tail counts
# only when its private data fits within the state; otherwise the state is
# handed over whole, as one saved before the tail existed.
#
# LV2: the client prepares the processor once, when the plug-in is
# instantiated, and does nothing on activate, where LV2 asks activate to reset
# everything that depends on the instance's history: after a host's
# deactivate and activate the filters rang on from the audio before. Mended:
# activate resets the processor, whose next block then starts from empty
# filter memories and takes what was set before it (a restored state, a
# patch:Set, the "enabled" port) at once.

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

# Each mend edits the text of one client source in memory (several mends may
# edit one file); _velmora_write_mended_client writes the results.
function(_velmora_mend_client file faulty mended)
    get_property(files GLOBAL PROPERTY _velmora_mended_files)
    if("${file}" IN_LIST files)
        get_property(text GLOBAL PROPERTY "_velmora_mended ${file}")
    else()
        file(READ "${_client_dir}/${file}" text)
        set_property(GLOBAL APPEND PROPERTY _velmora_mended_files "${file}")
    endif()
    string(FIND "${text}" "${faulty}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "JUCE's ${file} no longer holds the line this build mends; review cmake/JuceClientFixes.cmake")
    endif()
    string(REPLACE "${faulty}" "${mended}" text "${text}")
    set_property(GLOBAL PROPERTY "_velmora_mended ${file}" "${text}")
endfunction()

# The copy leaves the mended files out and each mended file is written only
# when its text changed, so configuring again rebuilds nothing.
function(_velmora_write_mended_client)
    get_property(files GLOBAL PROPERTY _velmora_mended_files)
    set(excluded)
    foreach(file IN LISTS files)
        get_filename_component(name "${file}" NAME)
        list(APPEND excluded PATTERN "${name}" EXCLUDE)
    endforeach()
    file(COPY "${_client_dir}/" DESTINATION "${_patched_dir}" ${excluded})
    foreach(file IN LISTS files)
        get_property(text GLOBAL PROPERTY "_velmora_mended ${file}")
        file(WRITE "${_patched_dir}/${file}.new" "${text}")
        file(COPY_FILE "${_patched_dir}/${file}.new" "${_patched_dir}/${file}" ONLY_IF_DIFFERENT)
        file(REMOVE "${_patched_dir}/${file}.new")
    endforeach()
endfunction()

_velmora_mend_client("VST3/juce_VST3_Wrapper.cpp"
    "refreshAttachedEventLoop ([this, runLoop] { hostRunLoops.erase (runLoop); });"
    "refreshAttachedEventLoop ([this, runLoop] { const auto it = hostRunLoops.find (runLoop); if (it != hostRunLoops.end()) hostRunLoops.erase (it); });")

_velmora_mend_client("LV2/juce_LV2_Client.cpp"
    "\"\\t\\trdf:value \" << value << \" ;\\n\""
    "\"\\t\\trdf:value \" << (dynamic_cast<const RangedAudioParameter*> (&param) != nullptr ? dynamic_cast<const RangedAudioParameter*> (&param)->convertFrom0to1 (value) : value) << \" ;\\n\"")

_velmora_mend_client("LV2/juce_LV2_Client.cpp"
    "return *enabled > 0.5f;"
    "return *enabled > 0.0f;")

_velmora_mend_client("LV2/juce_LV2_Client.cpp"
    "param->setValueNotifyingHost (isEnabled ? 0.0f : 1.0f);"
    "followEnabledPort (*param, isEnabled); if (! isEnabled) processor->processBlockBypassed (audio, midi); else")

_velmora_mend_client("LV2/juce_LV2_Client.cpp"
    "std::atomic<bool> shouldSendStateChange { false };"
    "std::atomic<bool> shouldSendStateChange { false };
    int lastEnabledPort = -1; // -1 before the first block, then 1 while the port reads above zero, else 0
    void followEnabledPort (AudioProcessorParameter& bypass, bool isEnabled) noexcept
    {
        const auto bypassOn = bypass.getValue() >= 0.5f;
        if (! isEnabled && ! bypassOn)
            bypass.setValueNotifyingHost (1.0f);
        else if (isEnabled && lastEnabledPort == 0 && bypassOn)
            bypass.setValueNotifyingHost (0.0f);
        lastEnabledPort = isEnabled ? 1 : 0;
    }
    void answerPatchGet (const LV2_Atom_Event* event) noexcept
    {
        if (event->body.type != patchSetHelper.mLV2_ATOM__Object)
            return;
        const auto* object = reinterpret_cast<const LV2_Atom_Object*> (&event->body);
        if (object->body.otype != mLV2_PATCH__Get)
            return;
        const LV2_Atom* subject = nullptr;
        const LV2_Atom* property = nullptr;
        LV2_Atom_Object_Query query[] { { patchSetHelper.mLV2_PATCH__subject, &subject },
                                        { patchSetHelper.mLV2_PATCH__property, &property },
                                        LV2_ATOM_OBJECT_QUERY_END };
        lv2_atom_object_query (object, query);
        if (! patchSetHelper.isPlugin (subject))
            return;
        if (property == nullptr)
            parameters.sendToHost (0);
        else if (property->type == patchSetHelper.mLV2_ATOM__URID)
            parameters.sendToHost (reinterpret_cast<const LV2_Atom_URID*> (property)->body);
    }")

_velmora_mend_client("LV2/juce_LV2_Client.cpp"
    "X (LV2_PATCH__Set)"
    "X (LV2_PATCH__Set)
    X (LV2_PATCH__Get)")

_velmora_mend_client("LV2/juce_LV2_Client.cpp"
    "patchSetHelper.processPatchSet (event, Callback { *this });"
    "patchSetHelper.processPatchSet (event, Callback { *this });
            answerPatchGet (event);")

_velmora_mend_client("LV2/juce_LV2_Client.cpp"
    "static constexpr auto newClientValue = 1 << 0,"
    "// Marks one parameter (0: every parameter) to go to the host as a patch:Set.
    void sendToHost (LV2_URID property) noexcept
    {
        for (size_t index = 0; index < indexToUridMap.size(); ++index)
            if (property == 0 || indexToUridMap[index] == property)
                stateCache.setValueAndBits (index, legacyParameters.getParamForIndex ((int) index)->getValue(), newClientValue);
    }

    static constexpr auto newClientValue = 1 << 0,")

_velmora_mend_client("LV2/juce_LV2_Client.cpp"
    "// Avoid writing out loads of scale points for parameters with lots of steps"
    "if (param.getLabel() == \"dB\") os << \" ;\\n\\tunits:unit units:db\"; // Avoid writing out loads of scale points for parameters with lots of steps")

_velmora_mend_client("LV2/juce_LV2_Client.cpp"
    "String text (static_cast<const char*> (data), (size_t) size);"
    "const auto* chars = static_cast<const char*> (data);
        const auto length = (size_t) (std::find (chars, chars + size, '\\0') - chars);
        const auto* dot = std::find (chars, chars + length, '.');
        uint64_t count = 0;

        for (const auto* c = chars; c != dot && count <= (uint64_t) std::numeric_limits<int>::max(); ++c)
        {
            if (*c < '0' || *c > '9')
                return LV2_STATE_ERR_UNKNOWN;

            count = count * 10 + (uint64_t) (*c - '0');
        }

        // No count, or more bytes than the characters after the dot carry.
        if (dot == chars || dot == chars + length || count > (uint64_t) std::numeric_limits<int>::max()
             || count > (uint64_t) (chars + length - dot - 1) * 6 / 8)
            return LV2_STATE_ERR_UNKNOWN;

        String text (chars, length);")

_velmora_mend_client("LV2/juce_LV2_Client.cpp"
    "return static_cast<LV2PluginInstance*> (instance)->store (store, handle, flags, features);"
    "try { return static_cast<LV2PluginInstance*> (instance)->store (store, handle, flags, features); }
                    catch (...) { return LV2_STATE_ERR_UNKNOWN; }")

_velmora_mend_client("LV2/juce_LV2_Client.cpp"
    "return static_cast<LV2PluginInstance*> (instance)->retrieve (retrieve, handle, flags, features);"
    "try { return static_cast<LV2PluginInstance*> (instance)->retrieve (retrieve, handle, flags, features); }
                    catch (...) { return LV2_STATE_ERR_UNKNOWN; }")

_velmora_mend_client("VST3/juce_VST3_Wrapper.cpp"
    "if (magic == kJucePrivateDataIdentifier)"
    "if (magic == kJucePrivateDataIdentifier
                 && (size_t) size >= jucePrivDataIdentifierSize + 2 * sizeof (uint64)
                 && ByteOrder::swapIfBigEndian (readUnaligned<uint64> (buffer + ((size_t) size - jucePrivDataIdentifierSize - sizeof (uint64))))
                      <= size - jucePrivDataIdentifierSize - 2 * sizeof (uint64)) // the private data fits within the state")

_velmora_mend_client("LV2/juce_LV2_Client.cpp"
    "void activate() {}"
    "void activate() { processor->reset(); }")

_velmora_write_mended_client()

set_property(TARGET juce_audio_plugin_client_VST3 PROPERTY
    INTERFACE_SOURCES "${_patched_dir}/juce_audio_plugin_client_VST3.cpp")
set_property(TARGET juce_audio_plugin_client_LV2 PROPERTY
    INTERFACE_SOURCES "${_patched_dir}/juce_audio_plugin_client_LV2.cpp")
