/*
 * Counts the complete audio frames a WAV file actually carries. framesPresent opens its own stream
 * on the file and calls dataStart to find where the audio bytes begin. It then caps the reader's
 * declared length by the bytes from there to the end of the file.
 */
#include "WavLength.h"

#include <algorithm>

namespace wavlength
{
namespace
{
int chunkId (const char* name)
{
    return (int) juce::ByteOrder::littleEndianInt (name);
}
}

juce::int64 dataStart (juce::InputStream& in)
{
    const auto kind = in.readInt();
    const bool rf64 = kind == chunkId ("RF64");

    if (! rf64 && kind != chunkId ("RIFF"))
        return -1;

    const auto riffLength = (juce::uint32) in.readInt();  // RF64 gives its length in the ds64 chunk
    const auto riffStart = in.getPosition();
    auto end = (juce::uint64) riffStart + riffLength;
    juce::int64 rf64DataLength = 0;

    if (in.readInt() != chunkId ("WAVE"))
        return -1;

    if (rf64)
    {
        if (in.readInt() != chunkId ("ds64"))
            return -1;

        const auto length = (juce::uint32) in.readInt();

        // 28 bytes covers the three 64-bit sizes and the table count, so the two reads below stay
        // inside ds64.
        if (length < 28)
            return -1;

        const auto next = in.getPosition() + length + (length & 1);
        end = (juce::uint64) in.readInt64() + (juce::uint64) riffStart;
        rf64DataLength = in.readInt64();
        in.setPosition (next);
    }

    juce::int64 start = -1;

    // Each data chunk found overwrites start, so the last one inside the RIFF length counts.
    while ((juce::uint64) in.getPosition() < end && ! in.isExhausted())
    {
        const auto type = in.readInt();
        const auto length = (juce::uint32) in.readInt();
        auto next = in.getPosition() + length + (length & 1);

        if (type == chunkId ("data"))
        {
            start = in.getPosition();

            // In RF64 the data chunk's own 32-bit length is replaced by ds64's 64-bit one.
            if (rf64 && rf64DataLength > 0)
                next = start + rf64DataLength + (rf64DataLength & 1);
        }

        in.setPosition (next);
    }

    return start;
}

juce::int64 framesPresent (const juce::File& file, const juce::AudioFormatReader& reader)
{
    const auto declared = reader.lengthInSamples;

    if (reader.getFormatName() != juce::WavAudioFormat().getFormatName())
        return declared;

    juce::FileInputStream in (file);
    const auto start = in.openedOk() ? dataStart (in) : -1;
    const auto bytesPerFrame = (juce::int64) (reader.numChannels * reader.bitsPerSample / 8);

    if (start < 0 || bytesPerFrame <= 0)
        return 0;

    // For example, 1000 bytes after start at 6 bytes per frame (stereo, 24-bit) gives 166 frames,
    // or fewer if the reader declares fewer.
    return std::min (declared, std::max<juce::int64> (0, in.getTotalLength() - start) / bytesPerFrame);
}
}
