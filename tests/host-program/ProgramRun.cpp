/*
 * Runs the built program under prlimit and reports how it ended, builds RIFF files from chunks,
 * makes test tones, and reads sound files back through libsndfile. start spawns prlimit with the
 * program's stdout and stderr redirected to stdout.txt and stderr.txt in the given folder. finish
 * then waits for that pid, kills it past the wall-clock limit, and reads those two files back, so
 * the two calls must share one folder; run chains them. Riff::bytes and Riff::chunkOffsets lay out
 * chunks the same way (8-byte header, body, pad byte on odd sizes), so the offsets point at the
 * headers in the bytes.
 */
#include "ProgramRun.h"

#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

// The test's own environment, copied by start as the base of the child's.
extern char** environ;

namespace programtest
{
namespace
{
// The address space a render may use. The program needs some tens of MB;
// the longest header below claims 1,073,741,820 stereo frames, 8 GB as float.
#if defined(VELMORA_SANITIZER_ADDRESS) || defined(VELMORA_SANITIZER_THREAD)
constexpr const char* addressLimit = "unlimited";
#else
constexpr const char* addressLimit = "1073741824";  // 1 GiB
#endif

// Passed to prlimit as --cpu; a render that exceeds it is stopped by a signal, which finish
// reports as a signal rather than an exit code.
constexpr int cpuSeconds = 120;

// A sanitizer's report ends the program with this code rather than 1, which
// would read as a refusal; the address sanitizer's allocator is held to what
// the address-space limit allows elsewhere.
constexpr const char* sanitizerReportCode = "99";
constexpr const char* asanLimits = "max_allocation_size_mb=1024:hard_rss_limit_mb=1024";

// Keeps whatever the caller already set and appends to it. With ASAN_OPTIONS=detect_leaks=0 and
// extra "exitcode=99" this gives "ASAN_OPTIONS=detect_leaks=0:exitcode=99"; unset or empty gives
// "ASAN_OPTIONS=exitcode=99".
juce::String withOption (const char* name, const juce::String& extra)
{
    const auto* now = std::getenv (name);
    return juce::String (name) + "=" + (now != nullptr && *now != 0 ? juce::String (now) + ":" : juce::String()) + extra;
}
}

// Checked in this order. finish leaves signal at 0 and exitCode at -1 for a hung run, so a killed
// run reads only as hung.
juce::String Ending::describe() const
{
    if (hung)
        return "hung (killed)";

    if (signal != 0)
        return "ended by signal " + juce::String (signal) + " (" + juce::String (strsignal (signal)) + ")";

    return "exit code " + juce::String (exitCode);
}

pid_t start (const juce::File& folder, const juce::StringArray& arguments, const Limits& limits,
             const juce::StringArray& environment)
{
    // prlimit applies its limits to the command after "--" and then runs it.
    juce::StringArray command { "prlimit", juce::String ("--as=") + addressLimit, "--cpu=" + juce::String (cpuSeconds) };

    if (limits.fileBytes >= 0)
        command.add ("--fsize=" + juce::String (limits.fileBytes));

    command.add ("--");
    command.add (program.getFullPathName());
    command.addArray (arguments);

    juce::StringArray env;

    for (auto** e = environ; *e != nullptr; ++e)
        env.add (*e);

    const juce::StringArray added { withOption ("ASAN_OPTIONS", juce::String ("exitcode=") + sanitizerReportCode + ":" + asanLimits),
                                    withOption ("UBSAN_OPTIONS", juce::String ("exitcode=") + sanitizerReportCode) };

    auto additions = added;
    additions.addArray (environment);

    // Each addition replaces any inherited entry of the same name. The name keeps its "=", so
    // "ASAN_OPTIONS=" does not also remove a variable like "ASAN_OPTIONS_X". The caller's entries
    // come after the sanitizer ones, so a caller's ASAN_OPTIONS replaces the one built above.
    for (const auto& e : additions)
    {
        const auto name = e.upToFirstOccurrenceOf ("=", true, false);
        for (int i = env.size(); --i >= 0;)
            if (env[i].startsWith (name))
                env.remove (i);

        env.add (e);
    }

    // The strings are all stored first and pointed to afterwards. Taking data() while still
    // pushing into argStore could leave dangling pointers when the vector reallocates.
    std::vector<std::string> argStore, envStore;
    std::vector<char*> argv, envp;

    for (const auto& a : command)
        argStore.push_back (a.toStdString());

    for (const auto& e : env)
        envStore.push_back (e.toStdString());

    for (auto& a : argStore)
        argv.push_back (a.data());

    for (auto& e : envStore)
        envp.push_back (e.data());

    argv.push_back (nullptr);
    envp.push_back (nullptr);

    // In the child, descriptors 1 and 2 are opened on files in the folder and truncated, so each
    // run starts them empty for finish to read.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, 1, folder.getChildFile ("stdout.txt").getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen (&actions, 2, folder.getChildFile ("stderr.txt").getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    pid_t pid = -1;

    // posix_spawnp looks prlimit up on PATH. A failed spawn gives -1, which finish turns into
    // "could not start prlimit".
    if (posix_spawnp (&pid, "prlimit", &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;

    posix_spawn_file_actions_destroy (&actions);
    return pid;
}

Ending finish (pid_t pid, const juce::File& folder, const Limits& limits)
{
    Ending ending;

    // exitCode stays -1 here, so the run never counts as rendered (0) or refused (1).
    if (pid <= 0)
    {
        ending.err = "could not start prlimit";
        return ending;
    }

    // Polls every 5 ms without blocking. Once the deadline passes, it sends SIGKILL and then waits
    // blocking, so the child is reaped before its output files are read.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds (limits.wallSeconds);
    int status = 0;

    while (waitpid (pid, &status, WNOHANG) == 0)
    {
        if (std::chrono::steady_clock::now() > giveUp)
        {
            kill (pid, SIGKILL);
            waitpid (pid, &status, 0);
            ending.hung = true;
            break;
        }

        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }

    // A status that is neither an exit nor a signal leaves exitCode -1 and signal 0.
    if (! ending.hung)
    {
        if (WIFEXITED (status))
            ending.exitCode = WEXITSTATUS (status);
        else if (WIFSIGNALED (status))
            ending.signal = WTERMSIG (status);
    }

    // Read after the child has ended, and read even for a hung run, so partial output is kept for
    // the failure message.
    ending.out = folder.getChildFile ("stdout.txt").loadFileAsString();
    ending.err = folder.getChildFile ("stderr.txt").loadFileAsString();
    return ending;
}

Ending run (const juce::File& folder, const juce::StringArray& arguments, const Limits& limits,
            const juce::StringArray& environment)
{
    return finish (start (folder, arguments, limits, environment), folder, limits);
}

juce::File makeFolder()
{
    auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                       .getChildFile ("velmora-host-test-XXXXXX").getFullPathName().toStdString();
    // mkdtemp replaces the XXXXXX in place, so pattern then names the created folder. On failure
    // this returns a default File, which fails a caller's isDirectory check.
    return mkdtemp (pattern.data()) != nullptr ? juce::File (pattern) : juce::File();
}

juce::StringArray namesIn (const juce::File& folder)
{
    juce::StringArray names;

    for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false))  // hidden ones too
        names.add (f.getFileName());

    // Sorted case-sensitively, so callers can compare the joined list with a fixed string such as
    // "in.wav stderr.txt stdout.txt".
    names.sort (false);
    return names;
}

//==============================================================================
juce::MemoryBlock Riff::bytes() const
{
    juce::MemoryOutputStream body;

    for (const auto& c : chunks)
    {
        body.write (c.id.data(), 4);
        // A claimed size changes only the size field; the real body is still written. The pad byte
        // after an odd body is not counted: a 3-byte body writes size 3 and takes 12 bytes in all.
        body.writeInt ((int) c.claimed.value_or ((std::uint32_t) c.body.getSize()));
        body.write (c.body.getData(), c.body.getSize());

        if (c.body.getSize() % 2 != 0)
            body.writeByte (0);
    }

    juce::MemoryOutputStream file;
    file.write ("RIFF", 4);
    // The RIFF size counts "WAVE" and every chunk, pad bytes included.
    file.writeInt ((int) (4 + body.getDataSize()));
    file.write ("WAVE", 4);
    file.write (body.getData(), body.getDataSize());
    return file.getMemoryBlock();
}

std::vector<std::size_t> Riff::chunkOffsets() const
{
    std::vector<std::size_t> offsets;
    // 12 skips "RIFF", its size field and "WAVE". The step uses the real body size, never claimed,
    // to match what bytes writes.
    std::size_t at = 12;

    for (const auto& c : chunks)
    {
        offsets.push_back (at);
        at += 8 + c.body.getSize() + c.body.getSize() % 2;
    }

    return offsets;
}

Chunk format (int tag, int channels, int rate, int bits, int containerBytes)
{
    juce::MemoryOutputStream f;
    f.writeShort ((short) tag);
    f.writeShort ((short) channels);
    f.writeInt (rate);
    // Byte rate and block align come from containerBytes, not bits: stereo 16-bit at 48000 gives
    // 192000 and 4.
    f.writeInt (rate * channels * containerBytes);
    f.writeShort ((short) (channels * containerBytes));
    f.writeShort ((short) bits);
    return { "fmt ", f.getMemoryBlock(), {} };
}

float toneAt (int frame, int channel, int rate)
{
    // Phase depends only on frame and rate, so at 48 kHz the tone repeats every 48 frames.
    const auto v = toneLevel * (float) std::sin (juce::MathConstants<double>::twoPi * 1000.0 * frame / rate);
    return channel == 0 ? v : -0.5f * v;  // the channels differ, so a swap shows
}

juce::MemoryBlock tone (int frames, int channels, int rate, const std::function<void (juce::MemoryOutputStream&, float)>& encode)
{
    juce::MemoryOutputStream audio;

    for (int i = 0; i < frames; ++i)
        for (int ch = 0; ch < channels; ++ch)
            encode (audio, toneAt (i, ch, rate));

    return audio.getMemoryBlock();
}

juce::MemoryBlock sine16 (int frames, double hz, float level)
{
    juce::MemoryOutputStream audio;

    for (int i = 0; i < frames; ++i)
        for (int ch = 0; ch < 2; ++ch)
            audio.writeShort ((short) std::lround (32767.0 * level * std::sin (juce::MathConstants<double>::twoPi * hz * i / 48000.0)));

    return audio.getMemoryBlock();
}

Riff honestWav (int frames)
{
    // PCM tag 1 with two bytes per sample. A sample of 0.25 is written as lround(8191.75) = 8192.
    return { { format (1, 2, 48000, 16, 2),
               { "data", tone (frames, 2, 48000, [] (auto& s, float v) { s.writeShort ((short) std::lround (v * 32767.0f)); }), {} } } };
}

//==============================================================================
float Sound::peak (int channel) const
{
    float p = 0.0f;

    for (const auto v : samples[(std::size_t) channel])
        p = std::max (p, std::abs (v));

    return p;
}

std::optional<Sound> readSound (const juce::File& f)
{
    SF_INFO info {};
    // libsndfile requires a zeroed SF_INFO when opening a non-raw file for reading; it fills in
    // channels, rate and format.
    auto* file = sf_open (f.getFullPathName().toRawUTF8(), SFM_READ, &info);

    if (file == nullptr)
        return std::nullopt;

    Sound s { info.channels, info.samplerate, info.format, std::vector<std::vector<float>> ((std::size_t) info.channels) };
    std::vector<float> block ((std::size_t) (1024 * info.channels));
    sf_count_t n = 0;

    // Reads 1024 interleaved frames at a time until the read returns 0, then splits them into one
    // vector per channel.
    while ((n = sf_readf_float (file, block.data(), 1024)) > 0)
        for (sf_count_t i = 0; i < n; ++i)
            for (int ch = 0; ch < info.channels; ++ch)
                s.samples[(std::size_t) ch].push_back (block[(std::size_t) (i * info.channels + ch)]);

    sf_close (file);
    return s;
}
}
