// velmora-host's render run as a user runs it: the built program on the built
// bundles, on files the test writes. Whatever the file (a header that lies
// about its length, chunks that lie about theirs, odd sample formats), it
// renders exactly the frames libsndfile reads or refuses with a message that
// names the file; its output is a 32-bit float WAV that replaces --out only
// once complete; its settings are read whole or refused.

#include <gtest/gtest.h>

#include "HostTestSupport.h"
#include "ProgramRun.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <thread>
#include <sys/socket.h>
#include <sys/sysmacros.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
using hosttest::rate48k;
using namespace programtest;

constexpr double toneHz = 1000.0;
constexpr int framesWritten = toneFrames;
constexpr juce::uint32 almost4GB = 0xfffffff0;
constexpr float sameSample = 1.0e-6f;  // the plug-in at its defaults passes audio unchanged
constexpr float peakTolerance = 0.002f;

// A WAV file whose header declares `declaredBytes` of audio over `realBytes`
// of the tone (the last frame possibly cut short), and where `chunkAfter`, a
// LIST chunk after the audio as many writers add.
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

juce::MemoryBlock bytesOf (const Wav& w)
{
    juce::MemoryOutputStream audio;

    for (int frame = 0; (int) audio.getDataSize() < w.realBytes; ++frame)
    {
        for (int ch = 0; ch < w.channels; ++ch)
        {
            const auto v = toneAt (frame, ch, (int) rate48k);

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

juce::StringArray renderArguments (const juce::File& in, const juce::File& out)
{
    return { "render", "--vst3", hosttest::vst3Bundle().getFullPathName(),
             "--in", in.getFullPathName(), "--out", out.getFullPathName() };
}

// A folder of the test's own, holding the input and the output.
struct Workspace
{
    Workspace() = default;
    ~Workspace() { folder.deleteRecursively(); }
    Workspace (const Workspace&) = delete;
    Workspace& operator= (const Workspace&) = delete;

    juce::File folder = makeFolder(), in = folder.getChildFile ("in.wav"), out = folder.getChildFile ("out.wav");
};

// A render of one input file.
class Render : public ::testing::Test, protected Workspace
{
protected:
    void SetUp() override { ASSERT_TRUE (folder.isDirectory()) << "mkdtemp failed"; }

    // Writes `contents` as the input and renders it; keeps how it ended.
    void render (const juce::MemoryBlock& contents)
    {
        ASSERT_TRUE (in.create().wasOk() && in.appendData (contents.getData(), contents.getSize())) << in.getFullPathName();
        ending = run (folder, renderArguments (in, out));
        ASSERT_FALSE (ending.hung || ending.signal != 0) << ending.describe() << "\n" << ending.err;
    }

    Ending ending;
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
    const auto& err = ending.err;

    EXPECT_EQ (ending.exitCode, 0) << ending.out << err;
    EXPECT_TRUE (ending.out.contains ("wrote " + out.getFullPathName() + " (" + juce::String (c.framesHeld) + " frames)"))
        << "stdout says what it wrote, as it always has:\n" << ending.out;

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
    const auto written = readSound (out);
    auto input = readerFor (in);
    ASSERT_TRUE (written.has_value()) << out.getFullPathName() << " is not a sound file";
    ASSERT_NE (input, nullptr);
    ASSERT_EQ (written->channels, 2);
    EXPECT_EQ (written->frames(), c.framesHeld) << "frames in " << out.getFullPathName();

    const int compared = (int) std::min<juce::int64> (written->frames(), c.framesHeld);
    juce::AudioBuffer<float> sent (2, compared);
    input->read (&sent, 0, compared, 0, true, true);  // frames inside the file: its real audio
    int differing = 0, first = -1;

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < compared; ++i)
            if (std::abs (written->samples[(std::size_t) ch][(std::size_t) i] - sent.getSample (ch, i)) > sameSample)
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

    EXPECT_EQ (ending.exitCode, 1) << ending.out << ending.err;
    EXPECT_TRUE (ending.err.contains (in.getFullPathName())) << "the message names the file:\n" << ending.err;
    EXPECT_FALSE (out.exists()) << "nothing is written for a file without audio";
}

INSTANTIATE_TEST_SUITE_P (LyingWav, RenderRefused, ::testing::ValuesIn (filesWithoutAudio),
                          caseName<RefusedCase>);

//==============================================================================
// Files of every kind and renders of every setting, each row saying what must
// come out: its frames and level, or exit code 1 with a message naming the
// file (or the setting) and why, and --out (and the input) as they were.

void pcm16 (juce::MemoryOutputStream& s, float v) { s.writeShort ((short) std::lround (v * 32767.0f)); }

std::uint16_t half (float v)  // for the levels here: normal numbers, the smallest flushed to zero
{
    std::uint32_t b = 0;
    std::memcpy (&b, &v, 4);
    const auto sign = (std::uint16_t) ((b >> 16) & 0x8000);
    const int exponent = (int) ((b >> 23) & 0xff) - 127 + 15;
    return exponent <= 0 ? sign : (std::uint16_t) (sign | ((std::uint32_t) exponent << 10) | ((b & 0x7fffff) >> 13));
}

Chunk data16 (int frames = toneFrames) { return { "data", tone (frames, 2, (int) rate48k, pcm16), {} }; }

Chunk cue (std::optional<std::uint32_t> claimed = {})
{
    juce::MemoryOutputStream c;
    c.writeInt (1);  // one cue point: id, position, chunk, chunk start, block start, offset
    c.writeInt (1);
    c.writeInt (100);
    c.write ("data", 4);
    c.writeInt (0);
    c.writeInt (0);
    c.writeInt (100);
    return { "cue ", c.getMemoryBlock(), claimed };
}

Chunk labels()
{
    juce::MemoryOutputStream l;
    const char text[] = "a marker placed by the DAW";  // with its terminating zero: 27 bytes, then a pad byte
    l.write ("adtllabl", 8);
    l.writeInt (4 + (int) sizeof text);
    l.writeInt (1);
    l.write (text, sizeof text);
    l.writeByte (0);
    return { "LIST", l.getMemoryBlock(), {} };
}

Chunk smpl (std::optional<std::uint32_t> claimed = {})
{
    juce::MemoryOutputStream s;

    for (int i = 0; i < 7; ++i)
        s.writeInt (0);

    s.writeInt (1);  // one loop
    s.writeInt (0);

    for (const int v : { 0, 0, 100, 4000, 0, 0 })
        s.writeInt (v);

    return { "smpl", s.getMemoryBlock(), claimed };
}

Chunk bext (std::optional<std::uint32_t> claimed = {}) { return { "bext", juce::MemoryBlock (602, true), claimed }; }

juce::MemoryBlock cut (juce::MemoryBlock b, int bytes)
{
    b.setSize (b.getSize() - (size_t) bytes);
    return b;
}

juce::MemoryBlock wavOf (std::vector<Chunk> chunks) { return Riff { std::move (chunks) }.bytes(); }

// The stereo tone written by libsndfile in another of its formats, to `path`.
void encode (const juce::File& path, int sfFormat)
{
    SF_INFO info { 0, (int) rate48k, 2, sfFormat, 0, 0 };
    auto* f = sf_open (path.getFullPathName().toRawUTF8(), SFM_WRITE, &info);
    ASSERT_NE (f, nullptr) << sf_strerror (nullptr);
    std::vector<float> frames;

    for (int i = 0; i < toneFrames; ++i)
        frames.insert (frames.end(), { toneAt (i, 0, (int) rate48k), toneAt (i, 1, (int) rate48k) });

    EXPECT_EQ (sf_writef_float (f, frames.data(), toneFrames), toneFrames);
    sf_close (f);
}

// What stood at a path: its kind and, for a file, its bytes.
struct Standing
{
    bool exists = false;
    mode_t kind = 0;
    juce::MemoryBlock bytes;
    bool operator== (const Standing& o) const { return exists == o.exists && kind == o.kind && bytes == o.bytes; }
};

Standing standing (const juce::File& f)
{
    Standing s;
    struct stat st {};

    if (lstat (f.getFullPathName().toRawUTF8(), &st) != 0)
        return s;

    s.exists = true;
    s.kind = st.st_mode & S_IFMT;

    if (S_ISREG (st.st_mode))
        f.loadFileAsData (s.bytes);

    return s;
}

const bool runningAsRoot = geteuid() == 0;

// One render as the user set it up: the input, what stands at --out, the
// arguments (render --vst3 BUNDLE --in IN --out OUT, then `extra`), limits
// and environment.
struct Scene : Workspace
{
    ~Scene()
    {
        if (silentServer >= 0)
            close (silentServer);
    }

    juce::StringArray extra, environment;
    Limits limits;
    juce::String named = in.getFullPathName();  // what the refusal must name
    int silentServer = -1;

    void write (const juce::MemoryBlock& b) const { in.replaceWithData (b.getData(), b.getSize()); }
};

struct RenderCase
{
    const char* name;
    void (*arrange) (Scene&);
    int exitCode;             // 0: rendered, 1: refused
    const char* says;         // a refusal: in the message on stderr
    int frames = 0;           // a render: its frames
    float peak = 0.0f;        // and the peak of its left channel
    float within = peakTolerance;
    const char* skipAsRoot = nullptr;  // why the row cannot hold for root
};

void PrintTo (const RenderCase& c, std::ostream* os) { *os << c.name; }

void honest (Scene& s) { s.write (honestWav().bytes()); }
void setting (Scene& s, const char* text)
{
    honest (s);
    s.extra = { "--set", text };
    s.named = text;
}

// A file-size limit under the output's 38,458 bytes (58 of header, 4800 frames of 8).
constexpr std::int64_t outputBytes = 58 + 8 * toneFrames;

// An X server that takes connections and never answers: anything that opens
// the display waits on it.
int silentXServer (int& number)
{
    for (number = 4100; number < 4200; ++number)
    {
        const int fd = socket (AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un a {};
        a.sun_family = AF_UNIX;
        const auto name = "/tmp/.X11-unix/X" + std::to_string (number);  // abstract: no file is made
        std::memcpy (a.sun_path + 1, name.data(), name.size());

        if (bind (fd, (sockaddr*) &a, (socklen_t) (offsetof (sockaddr_un, sun_path) + 1 + name.size())) == 0 && listen (fd, 16) == 0)
            return fd;

        close (fd);
    }

    return -1;
}

const RenderCase renderCases[] = {
    // Files whose samples are intact and whose oddness lies around them.
    { "CueAndLabelsCutShort", [] (Scene& s)
      {
          s.write (cut (wavOf ({ format (1, 2, 48000, 16, 2), data16(), cue(), labels() }), 36));  // into the label's header
          s.limits.wallSeconds = 60;  // far longer than a render; the old program spun for ever
      },
      0, nullptr, toneFrames, toneLevel },
    { "CueClaims0x7ffffff0", [] (Scene& s) { s.write (wavOf ({ format (1, 2, 48000, 16, 2), data16(), cue (0x7ffffff0) })); },
      0, nullptr, toneFrames, toneLevel },
    { "SmplClaims0xfffffffd", [] (Scene& s) { s.write (wavOf ({ format (1, 2, 48000, 16, 2), data16(), smpl (0xfffffffd) })); },
      0, nullptr, toneFrames, toneLevel },
    { "BextBeforeTheDataClaims0x7ffffff0", [] (Scene& s) { s.write (wavOf ({ format (1, 2, 48000, 16, 2), bext (0x7ffffff0), data16() })); },
      1, "No 'data' chunk" },
    { "BextBeforeTheDataClaims0x40000000", [] (Scene& s) { s.write (wavOf ({ format (1, 2, 48000, 16, 2), bext (0x40000000), data16() })); },
      1, "No 'data' chunk" },
    { "Pcm12BitIn16BitContainers", [] (Scene& s)
      { s.write (wavOf ({ format (1, 2, 48000, 12, 2), { "data", tone (toneFrames, 2, 48000, [] (auto& o, float v) { o.writeShort ((short) (std::lround (v * 2047.0f) * 16)); }), {} } })); },
      0, nullptr, toneFrames, toneLevel * 2047.0f * 16.0f / 32768.0f },
    { "Pcm20BitIn24BitContainers", [] (Scene& s)
      { s.write (wavOf ({ format (1, 2, 48000, 20, 3), { "data", tone (toneFrames, 2, 48000, [] (auto& o, float v)
        {
            const int x = (int) std::lround (v * 524287.0f) * 16;
            for (int i = 0; i < 3; ++i)
                o.writeByte ((char) (x >> (8 * i)));
        }), {} } })); },
      0, nullptr, toneFrames, toneLevel * 524287.0f * 16.0f / 8388608.0f },
    { "Float16Bit", [] (Scene& s)
      { s.write (wavOf ({ format (3, 2, 48000, 16, 2), { "data", tone (toneFrames, 2, 48000, [] (auto& o, float v) { o.writeShort ((short) half (v)); }), {} } })); },
      1, "not a sound file that libsndfile reads" },
    { "ZeroSizedChunkAfterTheDataThenAShortSecondData", [] (Scene& s)
      { s.write (wavOf ({ format (1, 2, 48000, 16, 2), data16(), { "zero", {}, {} }, data16 (100) })); },
      1, "not a sound file that libsndfile reads" },
    // Formats other than WAV, as before.
    { "Aiff", [] (Scene& s) { encode (s.in, SF_FORMAT_AIFF | SF_FORMAT_PCM_16); }, 0, nullptr, toneFrames, toneLevel },
    { "Flac", [] (Scene& s) { encode (s.in, SF_FORMAT_FLAC | SF_FORMAT_PCM_24); }, 0, nullptr, toneFrames, toneLevel },
    { "OggVorbis", [] (Scene& s) { encode (s.in, SF_FORMAT_OGG | SF_FORMAT_VORBIS); }, 0, nullptr, toneFrames, toneLevel,
      0.02f },  // lossy

    // Files it cannot render.
    { "ThreeChannels", [] (Scene& s)
      { s.write (wavOf ({ format (1, 3, 48000, 16, 2), { "data", tone (toneFrames, 3, 48000, pcm16), {} } })); },
      1, "3 channels" },
    { "SampleRateZero", [] (Scene& s) { s.write (wavOf ({ format (1, 2, 0, 16, 2), data16() })); }, 1, "not a sound file that libsndfile reads" },
    { "SampleRate1Hz", [] (Scene& s) { s.write (wavOf ({ format (1, 2, 1, 16, 2), data16() })); }, 1, "sample rate" },
    { "Missing", [] (Scene&) {}, 1, "No such file or directory" },
    { "AFolder", [] (Scene& s) { s.in.createDirectory(); }, 1, "folder" },
    { "NoPermission", [] (Scene& s) { honest (s); chmod (s.in.getFullPathName().toRawUTF8(), 0); }, 1, "Permission denied", 0, 0.0f, 0.0f,
      "root reads any file" },
    { "AFormatLibsndfileDoesNotKnow", [] (Scene& s) { s.in.replaceWithText ("not a sound file\n"); }, 1, "not a sound file" },

    // The output.
    { "OutIsInAndTheDiskFills", [] (Scene& s) { honest (s); s.out = s.in; s.named = s.out.getFullPathName(); s.limits.fileBytes = outputBytes / 2; },
      1, "File too large" },
    { "OutIsAnOlderFileAndTheNewOneDoesNotFit", [] (Scene& s)
      { honest (s); s.out.replaceWithText ("an older render"); s.named = s.out.getFullPathName(); s.limits.fileBytes = outputBytes / 2; },
      1, "File too large" },
    { "TheLastWriteFails8KBShort", [] (Scene& s) { honest (s); s.named = s.out.getFullPathName(); s.limits.fileBytes = outputBytes - 8192; },
      1, "File too large" },
    { "OutIsADeviceNode", [] (Scene& s)
      {
          honest (s);
          // Root could delete a device node: a copy of /dev/null stands in for it.
          s.out = runningAsRoot ? s.folder.getChildFile ("null") : juce::File ("/dev/null");
          if (runningAsRoot)
              mknod (s.out.getFullPathName().toRawUTF8(), S_IFCHR | 0666, makedev (1, 3));
          s.named = s.out.getFullPathName();
      },
      1, "not a regular file" },
    { "OutIsAPipe", [] (Scene& s) { honest (s); mkfifo (s.out.getFullPathName().toRawUTF8(), 0644); s.named = s.out.getFullPathName(); },
      1, "not a regular file" },
    { "OutIsAWriteProtectedFile", [] (Scene& s)
      { honest (s); s.out.replaceWithText ("keep me"); chmod (s.out.getFullPathName().toRawUTF8(), 0444); s.named = s.out.getFullPathName(); },
      1, "Permission denied" },
    { "OutIsAnEmptyFolder", [] (Scene& s) { honest (s); s.out.createDirectory(); s.named = s.out.getFullPathName(); },
      1, "folder" },
    { "VoiceUpOnASineAtMinus1dBFS", [] (Scene& s)
      { s.write (wavOf ({ format (1, 2, 48000, 16, 2), { "data", sine16 (toneFrames, dsptest::voiceHz, 0.8913f), {} } })); s.extra = { "--set", "voice=3" }; },
      0, nullptr, toneFrames, 0.8913f * 1.4125f },
    { "FloatInputAboveFullScale", [] (Scene& s)
      { s.write (wavOf ({ format (3, 2, 48000, 32, 4), { "data", tone (toneFrames, 2, 48000, [] (auto& o, float v) { o.writeFloat (6.0f * v); }), {} } })); },
      0, nullptr, toneFrames, 6.0f * toneLevel },

    // The settings.
    { "BypassTrue", [] (Scene& s) { setting (s, "bypass=true"); }, 1, "bypass takes on or off" },
    { "BypassYes", [] (Scene& s) { setting (s, "bypass=yes"); }, 1, "bypass takes on or off" },
    { "Bypass2", [] (Scene& s) { setting (s, "bypass=2"); }, 1, "bypass takes on or off" },
    { "VoiceAbc", [] (Scene& s) { setting (s, "voice=abc"); }, 1, "voice takes a number of dB from -3 to 3" },
    { "VoiceHex", [] (Scene& s) { setting (s, "voice=0x10"); }, 1, "voice takes a number of dB from -3 to 3" },
    { "VoiceDecimalComma", [] (Scene& s) { setting (s, "voice=1,5"); }, 1, "voice takes a number of dB from -3 to 3" },
    { "VoiceNan", [] (Scene& s) { setting (s, "voice=nan"); }, 1, "voice takes a number of dB from -3 to 3" },
    { "VoiceOutOfRange", [] (Scene& s) { setting (s, "voice=4"); }, 1, "voice takes a number of dB from -3 to 3" },
    { "StereoUnknown", [] (Scene& s) { setting (s, "stereo=wide"); }, 1, "stereo takes Both, Mid or Side" },
    { "UnknownParameter", [] (Scene& s) { setting (s, "treble=1"); }, 1, "no parameter" },

    // The display: rendering needs none, so one that never answers holds nothing up.
    { "DisplayThatDoesNotAnswer", [] (Scene& s)
      {
          honest (s);
          int number = 0;
          s.silentServer = silentXServer (number);
          s.environment = { "DISPLAY=:" + juce::String (number) };
          s.limits.wallSeconds = 60;  // far longer than a render; the old program waited for ever
      },
      0, nullptr, toneFrames, toneLevel },
};

class Renders : public ::testing::TestWithParam<RenderCase>
{
protected:
    void SetUp() override { ASSERT_TRUE (scene.folder.isDirectory()) << "mkdtemp failed"; }

    Scene scene;
};

TEST_P (Renders, EndsAsTheRowSays)
{
    const auto& c = GetParam();

    if (runningAsRoot && c.skipAsRoot != nullptr)
        GTEST_SKIP() << "running as root, and " << c.skipAsRoot;

    c.arrange (scene);
    const auto inBefore = standing (scene.in), outBefore = standing (scene.out);
    const auto namesBefore = namesIn (scene.folder);

    auto arguments = renderArguments (scene.in, scene.out);
    arguments.addArray (scene.extra);
    const auto e = run (scene.folder, arguments, scene.limits, scene.environment);
    const auto said = "stdout:\n" + e.out + "stderr:\n" + e.err;

    ASSERT_EQ (e.exitCode, c.exitCode) << e.describe() << "\n" << said;
    EXPECT_TRUE (standing (scene.in) == inBefore) << "the input is only ever read";

    auto namesAfter = namesIn (scene.folder);
    namesAfter.removeString ("stdout.txt");
    namesAfter.removeString ("stderr.txt");
    auto namesExpected = namesBefore;

    if (c.exitCode == 0)
        namesExpected.addIfNotAlreadyThere (scene.out.getFileName());

    namesExpected.sort (false);
    EXPECT_EQ (namesAfter.joinIntoString (" "), namesExpected.joinIntoString (" ")) << "nothing else is left in the folder";

    if (c.exitCode != 0)
    {
        EXPECT_TRUE (e.err.contains (scene.named)) << "the message names " << scene.named << ":\n" << said;
        EXPECT_TRUE (e.err.contains (c.says)) << "the message says \"" << c.says << "\":\n" << said;
        EXPECT_TRUE (standing (scene.out) == outBefore) << "--out is as it was";
        return;
    }

    const auto written = readSound (scene.out);
    ASSERT_TRUE (written.has_value()) << scene.out.getFullPathName() << " is not a sound file\n" << said;
    EXPECT_EQ (written->channels, 2);
    EXPECT_EQ (written->format, SF_FORMAT_WAV | SF_FORMAT_FLOAT) << "a 32-bit float WAV";
    EXPECT_EQ (written->frames(), c.frames) << said;
    EXPECT_NEAR (written->peak (0), c.peak, c.within) << said;
}

INSTANTIATE_TEST_SUITE_P (Files, Renders, ::testing::ValuesIn (renderCases), caseName<RenderCase>);

//==============================================================================
// Every render is at its settings from its first sample: they are all in
// place before the first block. A sine at the voice band's centre comes out
// at +3 dB from the first block on with voice=3, and untouched from sample 0
// with bypass on (with voice=3 as well, so that a fade out of the EQ shows).
class FirstSample : public ::testing::TestWithParam<hostkit::Format>, protected Workspace
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (folder.isDirectory()) << "mkdtemp failed";
        const auto sine = wavOf ({ format (1, 2, 48000, 16, 2), { "data", sine16 (toneFrames, dsptest::voiceHz, toneLevel), {} } });
        ASSERT_TRUE (in.replaceWithData (sine.getData(), sine.getSize()));
    }

    // The input and the output, rendered with `settings`.
    std::pair<Sound, Sound> render (const juce::StringArray& settings)
    {
        juce::StringArray arguments { "render", "--format", GetParam() == hostkit::Format::vst3 ? "vst3" : "lv2",
                                      "--vst3", hosttest::vst3Bundle().getFullPathName(),
                                      "--in", in.getFullPathName(), "--out", out.getFullPathName() };

        for (const auto& s : settings)
            arguments.addArray ({ "--set", s });

        const auto e = run (folder, arguments);
        EXPECT_EQ (e.exitCode, 0) << e.describe() << "\n" << e.out << e.err;
        return { readSound (in).value_or (Sound {}), readSound (out).value_or (Sound {}) };
    }

};

// The gain at the voice band's centre over whole periods from `from` to `to`.
double gainDb (const Sound& input, const Sound& output, int from, int to)
{
    juce::AudioBuffer<float> a (1, to - from), b (1, to - from);

    for (int i = from; i < to; ++i)
    {
        a.setSample (0, i - from, input.samples[0][(std::size_t) i]);
        b.setSample (0, i - from, output.samples[0][(std::size_t) i]);
    }

    return juce::Decibels::gainToDecibels (hostkit::amplitudeAt (b, 0, 0, dsptest::voiceHz, rate48k)
                                           / hostkit::amplitudeAt (a, 0, 0, dsptest::voiceHz, rate48k));
}

TEST_P (FirstSample, VoiceIsUpFromTheFirstBlock)
{
    const auto [input, output] = render ({ "voice=3" });
    ASSERT_EQ (output.frames(), toneFrames);

    // Frames 32 to 512: twelve whole periods inside the first block, past the
    // filter's own start (a few samples at this band's width).
    constexpr int from = 32, to = hosttest::blockSize;
    EXPECT_NEAR (gainDb (input, output, from, to), dsptest::boostDb, 0.05) << "the first block, frames " << from << " to " << to;
    EXPECT_NEAR (gainDb (input, output, toneFrames / 2, toneFrames), dsptest::boostDb, 0.05) << "once settled";
}

TEST_P (FirstSample, BypassIsDryFromSampleZero)
{
    const auto [input, output] = render ({ "voice=3", "bypass=on" });
    ASSERT_EQ (output.frames(), toneFrames);
    int differing = 0, first = -1;

    for (std::size_t ch = 0; ch < 2; ++ch)
        for (std::size_t i = 0; i < (std::size_t) toneFrames; ++i)
            if (std::abs (output.samples[ch][i] - input.samples[ch][i]) > sameSample)
            {
                first = first < 0 ? (int) i : std::min (first, (int) i);
                ++differing;
            }

    EXPECT_EQ (differing, 0) << "samples unlike the input's, the first at frame " << first;
}

INSTANTIATE_TEST_SUITE_P (Formats, FirstSample, ::testing::Values (hostkit::Format::vst3, hostkit::Format::lv2),
                          hosttest::formatTestName);

//==============================================================================
// Ctrl-C in the middle of a render leaves --out as it was and nothing beside
// it. The input claims almost 4 GB of audio and holds it (a sparse file of
// silence), so the render is still running when the signal comes.
TEST (Interrupted, LeavesOutAsItWasAndNothingBesideIt)
{
    const Workspace w;
    const auto &folder = w.folder, &in = w.in, &out = w.out;
    ASSERT_TRUE (folder.isDirectory());
    in.replaceWithData (bytesOf ({ 2, 16, false, almost4GB, 0, false }).getData(), 44);
    ASSERT_EQ (truncate (in.getFullPathName().toRawUTF8(), 44 + (off_t) almost4GB), 0);
    out.replaceWithText ("an older render");
    const auto outBefore = standing (out);

    const auto pid = start (folder, renderArguments (in, out));
    ASSERT_GT (pid, 0);

    // Once something beside the input has grown past a megabyte, audio is being written.
    const auto writing = [&]
    {
        for (const auto& f : folder.findChildFiles (juce::File::findFiles, false, "*"))
            if (f != in && f.getSize() > (1 << 20))
                return true;

        return false;
    };

    for (int i = 0; i < 6000 && ! writing(); ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (10));

    EXPECT_TRUE (writing()) << "the render had not started writing after a minute";
    kill (pid, SIGINT);
    const auto e = finish (pid, folder);

    EXPECT_EQ (e.signal, SIGINT) << "ended as Ctrl-C asks: " << e.describe() << "\n" << e.err;
    EXPECT_TRUE (standing (out) == outBefore) << "--out is as it was";
    const auto names = namesIn (folder);
    EXPECT_EQ (names.joinIntoString (" "), "in.wav out.wav stderr.txt stdout.txt") << "nothing is left beside --out";
}
}
