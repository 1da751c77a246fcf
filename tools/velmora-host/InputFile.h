#pragma once

// The render's input, read through libsndfile a block at a time: memory stays
// the same whatever the file's length and whatever its header claims. Opening
// refuses, with a reason that names the file, what cannot be rendered:
// missing, a folder, unreadable, a format libsndfile does not read, more than
// two channels, a rate outside the filter design's.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct sf_private_tag;  // libsndfile's SNDFILE

class InputFile
{
public:
    static std::unique_ptr<InputFile> open (const std::string& path, std::string& error);
    ~InputFile();

    int channels() const { return channelCount; }
    double sampleRate() const { return rate; }

    // The frames the header declares (libsndfile reads only those the file
    // really holds, which may be fewer); nothing where it declares no length.
    std::optional<std::int64_t> declaredFrames() const { return declared; }

    // Reads up to `frames` interleaved frames into `destination`; returns the
    // number read, 0 at the end, or -1 with `error` set when libsndfile fails.
    std::int64_t read (float* destination, std::int64_t frames, std::string& error);

    InputFile (const InputFile&) = delete;
    InputFile& operator= (const InputFile&) = delete;

private:
    InputFile() = default;

    std::string path;
    sf_private_tag* file = nullptr;
    int channelCount = 0;
    double rate = 0.0;
    std::optional<std::int64_t> declared;
};
