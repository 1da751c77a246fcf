#pragma once

// How much audio a WAV file really holds. Its header may declare more than
// the file carries (a file cut short, a header written before its audio, a
// made-up length), and JUCE's reader then hands out silence, or memory, for
// the frames that are not there.

#include <juce_audio_formats/juce_audio_formats.h>

namespace wavlength
{
// The offset of the first byte of audio (the data chunk's contents), found by
// walking the chunks as JUCE's WAV reader does, so that both agree on which
// data chunk counts (the last one inside the RIFF length); -1 without one.
juce::int64 dataStart (juce::InputStream&);

// The complete frames `file` holds, as read by `reader`: never more than the
// reader declares, and for a WAV file never more than the bytes from its data
// chunk's start to the end of the file carry. Other formats keep the reader's count.
juce::int64 framesPresent (const juce::File& file, const juce::AudioFormatReader& reader);
}
