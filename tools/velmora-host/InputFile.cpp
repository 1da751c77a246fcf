#include "InputFile.h"

#include <sndfile.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The rates the filter design is built and tested for.
constexpr int lowestRate = 8000;
constexpr int highestRate = 384000;

// Bytes per sample of the fixed-width sample formats; 0 for the others.
int sampleBytes (int format)
{
    switch (format & SF_FORMAT_SUBMASK)
    {
        case SF_FORMAT_PCM_S8: case SF_FORMAT_PCM_U8: return 1;
        case SF_FORMAT_PCM_16: return 2;
        case SF_FORMAT_PCM_24: return 3;
        case SF_FORMAT_PCM_32: case SF_FORMAT_FLOAT: return 4;
        case SF_FORMAT_DOUBLE: return 8;
        default: return 0;
    }
}

// libsndfile reads a WAV whose data chunk claims more than the file holds up
// to the file's end, and notes the claim only in its log ("data : 4294967280
// (should be 19200)"). The declared length in frames, where it says so.
std::optional<std::int64_t> declaredByLog (SNDFILE* file, const SF_INFO& info)
{
    char log[16384] {};
    sf_command (file, SFC_GET_LOG_INFO, log, sizeof log);
    static const std::regex claim (R"((^|\n)\s*data\s*:\s*([0-9]+) \(should be [0-9]+\))");
    std::cmatch m;
    const auto frameBytes = (std::int64_t) sampleBytes (info.format) * info.channels;

    if (frameBytes == 0 || ! std::regex_search (log, m, claim))
        return std::nullopt;

    return std::stoll (m[2].str()) / frameBytes;
}
}

std::unique_ptr<InputFile> InputFile::open (const std::string& path, std::string& error)
{
    const auto fail = [&] (const std::string& why) { error = "cannot read " + path + ": " + why; return nullptr; };

    // Opened here rather than by libsndfile, so that the reason a file cannot
    // be read is the system's own; only a regular file, which cannot block.
    const int fd = ::open (path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);

    if (fd < 0)
        return fail (std::strerror (errno));

    struct stat st {};

    if (fstat (fd, &st) != 0 || ! S_ISREG (st.st_mode))
    {
        ::close (fd);
        return fail (S_ISDIR (st.st_mode) ? "a folder, not a sound file" : "not a regular file");
    }

    SF_INFO info {};
    auto* file = sf_open_fd (fd, SFM_READ, &info, SF_TRUE);

    if (file == nullptr)
        return fail (std::string ("not a sound file that libsndfile reads (") + sf_strerror (nullptr) + ")");

    std::unique_ptr<InputFile> input (new InputFile());
    input->path = path;
    input->file = file;
    input->channelCount = info.channels;
    input->rate = info.samplerate;

    if (info.channels < 1 || info.channels > 2)
        return fail (std::to_string (info.channels) + " channels; velmora-host renders mono or stereo");

    if (info.samplerate < lowestRate || info.samplerate > highestRate)
        return fail ("a sample rate of " + std::to_string (info.samplerate) + " Hz; velmora-host renders "
                     + std::to_string (lowestRate) + " to " + std::to_string (highestRate) + " Hz");

    if (const auto d = declaredByLog (file, info); d && *d > info.frames)
        input->declared = d;
    else if (info.frames > 0 && info.frames != SF_COUNT_MAX)
        input->declared = info.frames;  // compared with what is read, at the end

    return input;
}

InputFile::~InputFile()
{
    if (file != nullptr)
        sf_close (file);
}

std::int64_t InputFile::read (float* destination, std::int64_t frames, std::string& error)
{
    const auto n = sf_readf_float (file, destination, frames);

    if (n <= 0 && sf_error (file) != SF_ERR_NO_ERROR)
    {
        error = "cannot read " + path + ": " + sf_strerror (file);
        return -1;
    }

    return n;
}
