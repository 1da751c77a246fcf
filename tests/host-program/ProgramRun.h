#pragma once

// What the host-program tests share: the built velmora-host run as a user
// runs it, in a folder of the test's own, under a memory, CPU and wall-clock
// limit (and a file-size limit where a case asks), with its exit or its end
// by a signal told apart; sound files built chunk by chunk; and the output
// read back through libsndfile.

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace programtest
{
inline const juce::File program { VELMORA_HOST_PROGRAM };

// How a run ended.
struct Ending
{
    int exitCode = -1;  // when it exited
    int signal = 0;     // when a signal ended it
    bool hung = false;  // killed after the wall-clock limit
    juce::String out, err;

    juce::String describe() const;
};

struct Limits
{
    std::int64_t fileBytes = -1;  // the largest file it may write; -1 for no limit
    int wallSeconds = 300;        // it has hung after this long
};

// Starts `arguments` (after the program) in `folder` with its stdout and
// stderr going to files there, `environment` (NAME=VALUE) added to the
// test's own. The address-space limit (none in the sanitizers' builds, which
// reserve terabytes; their allocators are limited instead) and the CPU limit
// are set through prlimit.
pid_t start (const juce::File& folder, const juce::StringArray& arguments, const Limits& = {},
             const juce::StringArray& environment = {});

// Waits for a started run to end (killing it once its wall-clock limit has passed).
Ending finish (pid_t, const juce::File& folder, const Limits& = {});

Ending run (const juce::File& folder, const juce::StringArray& arguments, const Limits& = {},
            const juce::StringArray& environment = {});

// A folder of the test's own (mkdtemp: cases run as processes side by side).
juce::File makeFolder();

// The files in a folder, by name.
juce::StringArray namesIn (const juce::File& folder);

//==============================================================================
// A RIFF file built chunk by chunk, each with its size field (the body's size
// unless `claimed` says otherwise).
struct Chunk
{
    std::string id;
    juce::MemoryBlock body;
    std::optional<std::uint32_t> claimed;
};

struct Riff
{
    std::vector<Chunk> chunks;
    juce::MemoryBlock bytes() const;

    // Where each chunk's header starts in bytes(): its id, then its size field.
    std::vector<std::size_t> chunkOffsets() const;
};

// A "fmt " chunk. `bits` is the field as written; the container is
// `containerBytes` per sample.
Chunk format (int tag, int channels, int rate, int bits, int containerBytes);

// The test tone: 1 kHz at 0.25 on the left, at -0.125 on the right, frame by
// frame; `encode` writes one sample.
juce::MemoryBlock tone (int frames, int channels, int rate, const std::function<void (juce::MemoryOutputStream&, float)>& encode);
float toneAt (int frame, int channel, int rate);
inline constexpr float toneLevel = 0.25f;
inline constexpr int toneFrames = 4800;  // 0.1 s at 48 kHz

// A sine on both channels at `level`.
juce::MemoryBlock sine16 (int frames, double hz, float level);

// An honest 16-bit stereo WAV of the tone at 48 kHz.
Riff honestWav (int frames = toneFrames);

//==============================================================================
// A file read back through libsndfile, all of it (one channel, deinterleaved);
// nothing when libsndfile cannot open it.
struct Sound
{
    int channels = 0, rate = 0, format = 0;
    std::vector<std::vector<float>> samples;  // [channel][frame]
    std::int64_t frames() const { return samples.empty() ? 0 : (std::int64_t) samples[0].size(); }
    float peak (int channel) const;
};

std::optional<Sound> readSound (const juce::File&);
}
