// velmora-host rendering WAV files whose headers lie about their length, run
// as a user runs it: the built program on the built VST3 bundle, on files the
// test writes. It renders exactly the complete frames a file holds (with a
// warning on stderr when the header declares more), refuses a file that holds
// none, and does so inside a small memory limit whatever length a header claims.

#include <gtest/gtest.h>

#include "HostTestSupport.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <regex>

namespace
{
using hosttest::rate48k;

const juce::File program { VELMORA_HOST_PROGRAM };

// The address space a render may use. The program needs some tens of MB; the
// largest length a header below claims (1,073,741,820 stereo frames) would take
// 8 GB as float audio. The sanitizers reserve terabytes of address space for
// their own bookkeeping, so their builds run without the limit.
#if defined(VELMORA_SANITIZER_ADDRESS) || defined(VELMORA_SANITIZER_THREAD)
const juce::String memoryLimitKiB = "none";
#else
const juce::String memoryLimitKiB = juce::String (1024 * 1024);  // 1 GiB
#endif

// Runs the rest of its arguments under the address-space limit given first
// (in KiB, or "none"), its stderr going to the file named second.
constexpr const char* limitedRun = R"(limit=$1 err=$2; shift 2
if [ "$limit" != none ]; then ulimit -v "$limit" || exit 125; fi
exec "$@" 2>"$err")";

constexpr double toneHz = 1000.0;
constexpr float toneLevel = 0.25f;
constexpr int framesWritten = 4800;  // 0.1 s: what the honest files hold
constexpr juce::uint32 almost4GB = 0xfffffff0;
constexpr float sameSample = 1.0e-6f;  // the plug-in at its defaults passes audio unchanged; 24-bit output

// A WAV file as the test writes it: a header declaring `declaredBytes` of
// audio, then `realBytes` of a tone (the last frame possibly cut short), and
// where `chunkAfter`, a LIST chunk after the audio as many writers add.
struct Wav
{
    int channels = 2;
    int bits = 16;
    bool floating = false;
    juce::uint32 declaredBytes = 0;
    int realBytes = 0;
    bool chunkAfter = false;

    int bytesPerFrame() const { return channels * bits / 8; }
    juce::int64 declaredFrames() const { return declaredBytes / (juce::uint32) bytesPerFrame(); }
};

float toneAt (int frame, int channel)
{
    const auto v = toneLevel * (float) std::sin (juce::MathConstants<double>::twoPi * toneHz * frame / rate48k);
    return channel == 0 ? v : -0.5f * v;  // the channels differ, so a swap shows
}

juce::MemoryBlock bytesOf (const Wav& w)
{
    juce::MemoryOutputStream audio;

    for (int frame = 0; (int) audio.getDataSize() < w.realBytes; ++frame)
    {
        for (int ch = 0; ch < w.channels; ++ch)
        {
            const auto v = toneAt (frame, ch);

            if (w.floating)
                audio.writeFloat (v);
            else if (w.bits == 16)
                audio.writeShort ((short) std::lround (v * 32767.0f));
            else
                for (int i = 0, s = (int) std::lround (v * 8388607.0f); i < 3; ++i)
                    audio.writeByte ((char) (s >> (8 * i)));
        }
    }

    const juce::String software ("velmora test");
    const int infoBytes = 4 + 8 + software.length() + 1 + ((software.length() + 1) & 1);
    const int after = w.chunkAfter ? 8 + infoBytes : 0;

    juce::MemoryOutputStream file;
    file.write ("RIFF", 4);
    file.writeInt ((int) (juce::uint32) std::min<juce::uint64> (0xffffffff, 4 + 24 + 8 + (juce::uint64) w.declaredBytes + (juce::uint64) after));
    file.write ("WAVEfmt ", 8);
    file.writeInt (16);
    file.writeShort (w.floating ? 3 : 1);
    file.writeShort ((short) w.channels);
    file.writeInt ((int) rate48k);
    file.writeInt ((int) rate48k * w.bytesPerFrame());
    file.writeShort ((short) w.bytesPerFrame());
    file.writeShort ((short) w.bits);
    file.write ("data", 4);
    file.writeInt ((int) w.declaredBytes);
    file.write (audio.getData(), (size_t) w.realBytes);

    if (w.chunkAfter)
    {
        if (w.realBytes % 2 != 0)
            file.writeByte (0);

        file.write ("LIST", 4);
        file.writeInt (infoBytes);
        file.write ("INFOISFT", 8);
        file.writeInt (software.length() + 1);
        file.write (software.toRawUTF8(), (size_t) software.length() + 1);

        if ((software.length() + 1) % 2 != 0)
            file.writeByte (0);
    }

    return file.getMemoryBlock();
}

template <typename Case>
std::string caseName (const ::testing::TestParamInfo<Case>& c)
{
    return c.param.name;
}

std::unique_ptr<juce::AudioFormatReader> readerFor (const juce::File& f)
{
    auto stream = f.createInputStream();
    return std::unique_ptr<juce::AudioFormatReader> (stream != nullptr ? juce::WavAudioFormat().createReaderFor (stream.release(), true) : nullptr);
}

// A render of one input file in a folder of the test's own.
class Render : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp makes the folder in one step: the cases run as processes
        // side by side, and a name picked first and made after can be picked twice.
        auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                           .getChildFile ("velmora-host-test-XXXXXX").getFullPathName().toStdString();
        ASSERT_NE (mkdtemp (pattern.data()), nullptr) << pattern;
        folder = juce::File (pattern);
        in = folder.getChildFile ("in.wav");
        out = folder.getChildFile ("out.wav");
        errFile = folder.getChildFile ("stderr.txt");
    }

    void TearDown() override { folder.deleteRecursively(); }

    // Writes `contents` as the input, renders it under the memory limit, and
    // keeps what the program said on stdout (run.output) and stderr (err).
    void render (const juce::MemoryBlock& contents)
    {
        ASSERT_TRUE (in.create().wasOk() && in.appendData (contents.getData(), contents.getSize())) << in.getFullPathName();
        run = hosttest::runTool ({ "sh", "-c", limitedRun, "sh", memoryLimitKiB, errFile.getFullPathName(),
                                   program.getFullPathName(), "render", "--vst3", hosttest::vst3Bundle().getFullPathName(),
                                   "--in", in.getFullPathName(), "--out", out.getFullPathName() });
        ASSERT_TRUE (run.started) << run.output;
        err = errFile.loadFileAsString();
    }

    juce::File folder, in, out, errFile;
    hosttest::ToolRun run;
    juce::String err;
};

//==============================================================================
struct HeldCase
{
    const char* name;
    Wav wav;
    int framesHeld;
};

void PrintTo (const HeldCase& c, std::ostream* os) { *os << c.name; }

const HeldCase filesWithAudio[] = {
    { "Honest", { 2, 16, false, 4 * framesWritten, 4 * framesWritten, false }, framesWritten },
    { "HonestWithAChunkAfterTheAudio", { 2, 16, false, 4 * framesWritten, 4 * framesWritten, true }, framesWritten },
    { "ClaimsAlmost4GB", { 2, 16, false, almost4GB, 4 * framesWritten, false }, framesWritten },
    { "ClaimsTenTimesItsAudio", { 2, 16, false, 40 * framesWritten, 4 * framesWritten, false }, framesWritten },
    { "CutInsideAFrame", { 2, 16, false, 4 * framesWritten, 2 * framesWritten + 2, false }, framesWritten / 2 },
    { "Mono24BitCutInsideAFrame", { 1, 24, false, 3 * framesWritten, 3 * framesWritten / 2 + 1, false }, framesWritten / 2 },
    { "FloatClaimsAlmost4GB", { 2, 32, true, almost4GB, 8 * framesWritten, false }, framesWritten },
};

class RenderHeld : public Render, public ::testing::WithParamInterface<HeldCase>
{
};

TEST_P (RenderHeld, RendersExactlyTheCompleteFramesTheFileHolds)
{
    const auto& c = GetParam();
    ASSERT_NO_FATAL_FAILURE (render (bytesOf (c.wav)));

    EXPECT_EQ (run.exitCode, 0) << run.output << err;
    EXPECT_TRUE (run.output.contains ("wrote " + out.getFullPathName() + " (" + juce::String (c.framesHeld) + " frames)"))
        << "stdout says what it wrote, as it always has:\n" << run.output;

    // The warning, on stderr, names the file and both lengths; an honest file gets none.
    if (c.wav.declaredFrames() > c.framesHeld)
    {
        const auto number = [] (juce::int64 n) { return std::regex ("(^|[^0-9])" + std::to_string (n) + "([^0-9]|$)"); };
        const auto said = err.toStdString();
        EXPECT_TRUE (err.containsIgnoreCase ("warning") && err.contains (in.getFullPathName())) << "stderr:\n" << err;
        EXPECT_TRUE (std::regex_search (said, number (c.wav.declaredFrames()))) << "the declared length in:\n" << err;
        EXPECT_TRUE (std::regex_search (said, number (c.framesHeld))) << "the length found in:\n" << err;
    }
    else
    {
        EXPECT_FALSE (err.contains (in.getFullPathName())) << "nothing to say about an honest file:\n" << err;
    }

    // Every frame written is the input's own frame at the same place.
    auto written = readerFor (out);
    auto input = readerFor (in);
    ASSERT_NE (written, nullptr) << out.getFullPathName() << " is not a WAV file";
    ASSERT_NE (input, nullptr);
    EXPECT_EQ (written->lengthInSamples, c.framesHeld) << "frames in " << out.getFullPathName();

    const int compared = (int) std::min<juce::int64> (written->lengthInSamples, c.framesHeld);
    juce::AudioBuffer<float> got (2, compared), sent (2, compared);
    written->read (&got, 0, compared, 0, true, true);
    input->read (&sent, 0, compared, 0, true, true);  // frames inside the file: its real audio
    int differing = 0, first = -1;

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < compared; ++i)
            if (std::abs (got.getSample (ch, i) - sent.getSample (ch, i)) > sameSample)
            {
                first = first < 0 ? i : std::min (first, i);
                ++differing;
            }

    EXPECT_EQ (differing, 0) << "samples unlike the input's, the first at frame " << first;
}

INSTANTIATE_TEST_SUITE_P (LyingWav, RenderHeld, ::testing::ValuesIn (filesWithAudio),
                          caseName<HeldCase>);

//==============================================================================
struct RefusedCase
{
    const char* name;
    juce::MemoryBlock (*contents)();
};

void PrintTo (const RefusedCase& c, std::ostream* os) { *os << c.name; }

const RefusedCase filesWithoutAudio[] = {
    { "HeaderOnly", [] { return bytesOf ({ 2, 16, false, 4 * framesWritten, 0, false }); } },
    { "LessThanAFrame", [] { return bytesOf ({ 2, 16, false, 4 * framesWritten, 3, false }); } },
    { "ClaimsAlmost4GBOverNothing", [] { return bytesOf ({ 2, 16, false, almost4GB, 0, false }); } },
    { "Empty", [] { return juce::MemoryBlock(); } },
    { "RandomBytes", []
      {
          juce::MemoryBlock b (4096);
          juce::Random (11).fillBitsRandomly (b.getData(), b.getSize());
          return b;
      } },
};

class RenderRefused : public Render, public ::testing::WithParamInterface<RefusedCase>
{
};

TEST_P (RenderRefused, RefusesWithAMessageAndWritesNothing)
{
    ASSERT_NO_FATAL_FAILURE (render (GetParam().contents()));

    EXPECT_EQ (run.exitCode, 1) << run.output << err;
    EXPECT_TRUE (err.contains (in.getFullPathName())) << "the message names the file:\n" << err;
    EXPECT_FALSE (out.exists()) << "nothing is written for a file without audio";
}

INSTANTIATE_TEST_SUITE_P (LyingWav, RenderRefused, ::testing::ValuesIn (filesWithoutAudio),
                          caseName<RefusedCase>);
}
