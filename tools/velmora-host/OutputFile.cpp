#include "OutputFile.h"

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The samples go to the file as they lie in memory: WAV is little-endian.
static_assert (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);

namespace
{
constexpr int outputChannels = 2;
constexpr int bytesPerSample = 4;
constexpr int frameBytes = outputChannels * bytesPerSample;
constexpr std::uint16_t ieeeFloat = 3;
constexpr std::size_t headerBytes = 12 + (8 + 18) + (8 + 4) + 8;  // RIFF, fmt (with cbSize), fact, data
constexpr std::uint64_t largestData = 0xffffffffull - (headerBytes - 8);

// The temporary file's name, for the signal handler: async-signal-safe
// unlink needs a plain buffer. `armed` is set only while the file exists.
char pendingName[PATH_MAX + 1];
volatile std::sig_atomic_t armed = 0;

constexpr std::array<int, 3> endingSignals { SIGINT, SIGTERM, SIGHUP };

extern "C" void removePendingAndEnd (int sig)
{
    if (armed != 0)
        unlink (pendingName);

    std::signal (sig, SIG_DFL);
    std::raise (sig);  // delivered once the handler returns: the process ends as the signal asks
}

// Blocks the ending signals while the pending name changes hands.
struct SignalsHeld
{
    SignalsHeld()
    {
        sigset_t set;
        sigemptyset (&set);

        for (const int s : endingSignals)
            sigaddset (&set, s);

        sigprocmask (SIG_BLOCK, &set, &previous);
    }

    ~SignalsHeld() { sigprocmask (SIG_SETMASK, &previous, nullptr); }

    sigset_t previous {};
};

void put16 (std::uint8_t*& p, std::uint32_t v) { *p++ = (std::uint8_t) v; *p++ = (std::uint8_t) (v >> 8); }
void put32 (std::uint8_t*& p, std::uint32_t v) { put16 (p, v & 0xffff); put16 (p, v >> 16); }
void putId (std::uint8_t*& p, const char* id) { std::memcpy (p, id, 4); p += 4; }

std::array<std::uint8_t, headerBytes> header (double rate, std::int64_t frames)
{
    std::array<std::uint8_t, headerBytes> h {};
    auto* p = h.data();
    const auto dataBytes = (std::uint32_t) (frames * frameBytes);
    const auto r = (std::uint32_t) rate;
    putId (p, "RIFF");
    put32 (p, (std::uint32_t) (headerBytes - 8) + dataBytes);
    putId (p, "WAVE");
    putId (p, "fmt ");
    put32 (p, 18);
    put16 (p, ieeeFloat);
    put16 (p, outputChannels);
    put32 (p, r);
    put32 (p, r * frameBytes);
    put16 (p, frameBytes);
    put16 (p, bytesPerSample * 8);
    put16 (p, 0);  // no extension
    putId (p, "fact");
    put32 (p, 4);
    put32 (p, (std::uint32_t) frames);
    putId (p, "data");
    put32 (p, dataBytes);
    return h;
}

bool writeAll (int fd, const void* data, std::size_t size, off_t at)
{
    const auto* p = static_cast<const std::uint8_t*> (data);

    while (size > 0)
    {
        const auto n = at >= 0 ? pwrite (fd, p, size, at) : ::write (fd, p, size);

        if (n < 0 && errno == EINTR)
            continue;

        if (n <= 0)
        {
            if (n == 0)
                errno = EIO;

            return false;
        }

        p += n;
        size -= (std::size_t) n;
        at = at >= 0 ? at + n : at;
    }

    return true;
}
}

std::unique_ptr<OutputFile> OutputFile::create (const std::string& destination, double sampleRate, std::string& error)
{
    const auto fail = [&] (const std::string& why) { error = "cannot write " + destination + ": " + why; return nullptr; };

    // A link is followed: the file it names is replaced, the link stays.
    std::string target = destination;
    struct stat st {};

    if (lstat (destination.c_str(), &st) == 0)
    {
        if (S_ISLNK (st.st_mode))
        {
            char resolved[PATH_MAX + 1];

            if (realpath (destination.c_str(), resolved) == nullptr || stat (resolved, &st) != 0)
                return fail ("a link to nothing");

            target = resolved;
        }

        if (S_ISDIR (st.st_mode))
            return fail ("a folder; --out names the file to write");

        if (! S_ISREG (st.st_mode))
            return fail ("not a regular file (a device, a pipe or a socket); --out names a file to write");

        // Renaming over a file would replace it whatever its permissions: one
        // the user may not write, or that nobody may (root may write anything),
        // is left alone.
        if (access (target.c_str(), W_OK) != 0)
            return fail (std::strerror (errno));

        if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            return fail (std::string (std::strerror (EACCES)) + " (the file is write-protected)");
    }
    else if (errno != ENOENT)
    {
        return fail (std::strerror (errno));
    }

    const auto slash = target.find_last_of ('/');
    const auto folder = slash == std::string::npos ? std::string (".") : target.substr (0, slash + 1);
    const auto name = slash == std::string::npos ? target : target.substr (slash + 1);
    std::unique_ptr<OutputFile> out (new OutputFile());
    out->target = target;
    out->rate = sampleRate;
    out->temporary = folder + (slash == std::string::npos ? "/" : "") + "." + name + ".velmora-XXXXXX";

    if (out->temporary.size() > PATH_MAX)
        return fail (std::strerror (ENAMETOOLONG));

    for (const int s : endingSignals)
        std::signal (s, removePendingAndEnd);

    // A write past a file-size limit fails with EFBIG instead of ending the process.
    std::signal (SIGXFSZ, SIG_IGN);

    {
        const SignalsHeld held;
        out->fd = mkostemp (out->temporary.data(), O_CLOEXEC);

        if (out->fd < 0)
            return fail ("cannot make a file beside it: " + std::string (std::strerror (errno)));

        std::strcpy (pendingName, out->temporary.c_str());
        armed = 1;
    }

    // mkostemp makes the file for its owner alone; a new output gets the usual permissions.
    const auto mask = umask (0);
    umask (mask);
    fchmod (out->fd, 0666 & ~mask);

    const auto h = header (sampleRate, 0);

    if (! writeAll (out->fd, h.data(), h.size(), -1))
    {
        out->fail ("cannot write", error);
        return nullptr;
    }

    return out;
}

OutputFile::~OutputFile()
{
    if (fd >= 0)
        ::close (fd);

    const SignalsHeld held;

    if (armed != 0)
    {
        unlink (temporary.c_str());
        armed = 0;
    }
}

bool OutputFile::fail (const std::string& what, std::string& error)
{
    error = what + " " + target + ": " + std::strerror (errno);
    return false;
}

bool OutputFile::write (const float* interleaved, int count, std::string& error)
{
    if ((std::uint64_t) (frames + count) * frameBytes > largestData)
    {
        errno = EFBIG;
        return fail ("cannot write", error);  // longer than a WAV file can hold
    }

    if (! writeAll (fd, interleaved, (std::size_t) count * frameBytes, -1))
        return fail ("cannot write", error);

    frames += count;
    return true;
}

bool OutputFile::commit (std::string& error)
{
    const auto h = header (rate, frames);

    if (! writeAll (fd, h.data(), h.size(), 0))
        return fail ("cannot write", error);

    if (fsync (fd) != 0)
        return fail ("cannot write", error);

    const int closing = fd;
    fd = -1;

    if (::close (closing) != 0)
        return fail ("cannot write", error);

    const SignalsHeld held;

    if (std::rename (temporary.c_str(), target.c_str()) != 0)
        return fail ("cannot replace", error);

    armed = 0;
    return true;
}
