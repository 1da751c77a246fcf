# Build switches shared by every target of the project: warnings for our own
# code, optional sanitizers, and the way a target borrows the plug-in's
# shared code (JUCE modules compiled once, with the plug-in's settings).

set(VELMORA_SANITIZER "" CACHE STRING
    "Build with a sanitizer: address, undefined, thread or address,undefined (empty for none)")
set_property(CACHE VELMORA_SANITIZER PROPERTY STRINGS "" address undefined thread "address,undefined")

# The sanitizers of the build, as a list (address;undefined).
set(velmora_sanitizers "")
if(VELMORA_SANITIZER)
    if(NOT VELMORA_SANITIZER MATCHES "^(address|undefined|thread|address,undefined)$")
        message(FATAL_ERROR
            "VELMORA_SANITIZER must be address, undefined, thread or address,undefined, not '${VELMORA_SANITIZER}'")
    endif()
    string(REPLACE "," ";" velmora_sanitizers "${VELMORA_SANITIZER}")
    add_link_options(-fsanitize=${VELMORA_SANITIZER})
    # Line tables (not full debug information): reports give file and line
    # and show inlined functions, which a suppression may then name.
    add_compile_options(-g1)
    # Code that must know (VELMORA_SANITIZER_ADDRESS, _THREAD, _UNDEFINED).
    foreach(sanitizer IN LISTS velmora_sanitizers)
        string(TOUPPER "${sanitizer}" sanitizer)
        add_compile_definitions(VELMORA_SANITIZER_${sanitizer}=1)
    endforeach()
    # The address and thread sanitizers see everything, JUCE included. The
    # undefined-behaviour checks go on our own code only (see
    # velmora_warnings below): JUCE 7.0.5's modules hold undefined behaviour
    # of their own (its GIF loader indexes before its table when it builds the
    # standard cursors), which is not ours to mend and would stop every run.
    foreach(sanitizer IN ITEMS address thread)
        if(sanitizer IN_LIST velmora_sanitizers)
            add_compile_options(-fsanitize=${sanitizer} -fno-omit-frame-pointer)
        endif()
    endforeach()
endif()

# Our own code: JUCE's recommended warnings, treated as errors, and never
# -ffast-math (NaN handling relies on real IEEE comparisons).
add_library(velmora_warnings INTERFACE)
target_link_libraries(velmora_warnings INTERFACE juce::juce_recommended_warning_flags)
option(VELMORA_WERROR "Treat warnings in our own code as errors" ON)
if(VELMORA_WERROR)
    target_compile_options(velmora_warnings INTERFACE -Werror)
endif()
if("undefined" IN_LIST velmora_sanitizers)
    # Any report stops the program, so it fails the test that made it.
    target_compile_options(velmora_warnings INTERFACE
        -fsanitize=undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
endif()

# Our own sources for a target made by JUCE (plug-in or console program): an
# OBJECT library compiled with our warnings against that target's JUCE include
# folders and settings, and linked into it. JUCE's module sources, compiled in
# the target itself, keep JUCE's own flags.
#   velmora_add_own_sources(<name> FOR <juce target> SOURCES <file>...)
function(velmora_add_own_sources name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "FOR" "SOURCES")
    add_library(${name} OBJECT ${arg_SOURCES})
    target_include_directories(${name} PRIVATE $<TARGET_PROPERTY:${arg_FOR},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${name} PRIVATE $<TARGET_PROPERTY:${arg_FOR},COMPILE_DEFINITIONS>)
    target_compile_features(${name} PRIVATE cxx_std_17)
    target_link_libraries(${name} PRIVATE velmora_warnings juce::juce_recommended_config_flags)
    target_link_libraries(${arg_FOR} PRIVATE ${name})
endfunction()

# Gives a target the include paths and definitions of the plug-in's shared code
# and links it, so that tests, benchmarks and tools exercise the very objects
# that the bundles are made of.
function(velmora_use_shared_code target)
    target_link_libraries(${target} PRIVATE Velmora)
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:Velmora,INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE
        $<FILTER:$<TARGET_PROPERTY:Velmora,COMPILE_DEFINITIONS>,EXCLUDE,JUCE_SHARED_CODE>)
    target_compile_features(${target} PRIVATE cxx_std_17)
endfunction()
