#pragma once

// The render's output, a stereo 32-bit float WAV (the plug-in's samples as
// they are: nothing clips), written so that nothing is lost: into a temporary
// file beside the destination, renamed over it only once every write, the
// flush to disk and the close have succeeded. On any failure, and on SIGINT,
// SIGTERM or SIGHUP, the temporary file is removed and whatever stood at the
// destination stays as it was. The destination must be a regular file the
// user may write, or a new name: devices, folders and other special files
// are refused. One at a time per process.

#include <cstdint>
#include <memory>
#include <string>

class OutputFile
{
public:
    // Checks the destination and creates the temporary file beside it; null
    // with `error` saying why (naming the file) when it cannot.
    static std::unique_ptr<OutputFile> create (const std::string& destination, double sampleRate, std::string& error);

    // Removes the temporary file unless commit succeeded.
    ~OutputFile();

    // Appends `frames` interleaved stereo frames; false with `error` set on failure.
    bool write (const float* interleaved, int frames, std::string& error);

    // Completes the header, flushes, closes and renames over the destination.
    bool commit (std::string& error);

    std::int64_t framesWritten() const { return frames; }
    const std::string& destination() const { return target; }

    OutputFile (const OutputFile&) = delete;
    OutputFile& operator= (const OutputFile&) = delete;

private:
    OutputFile() = default;
    bool fail (const std::string& what, std::string& error);

    std::string target, temporary;
    int fd = -1;
    double rate = 0.0;
    std::int64_t frames = 0;
};
