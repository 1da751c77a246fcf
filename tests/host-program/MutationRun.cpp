// velmora-host on a few hundred broken files: an honest WAV with the chunks
// real files carry, its chunk ids, chunk sizes and single bytes changed at
// random (seeded, so a failure comes back the same). Each is rendered under a
// memory, CPU and wall-clock limit. A file is either rendered, to exactly the
// frames libsndfile reads from it, or refused with exit code 1, a message that
// names it and nothing at --out; a hang, a signal, any other exit code, or
// an output longer than the input's frames fails the run. The files are split
// into batches so that CTest runs them side by side.

#include <gtest/gtest.h>

#include "HostTestSupport.h"
#include "ProgramRun.h"

#include <array>

namespace
{
using namespace programtest;

constexpr int batches = 6;
constexpr int filesPerBatch = 50;
constexpr int frames = 1200;

// The chunks of a file from a DAW: format, cue points and their labels, a
// broadcast-wave extension, the audio, a sampler loop, a text chunk.
Riff honestFile()
{
    auto riff = honestWav (frames);
    juce::MemoryOutputStream cue, labels, smpl, info;
    cue.writeInt (1);

    for (const int v : { 1, 100, 0x61746164, 0, 0, 100 })  // id, position, "data", starts, offset
        cue.writeInt (v);

    labels.write ("adtllabl", 8);
    labels.writeInt (8);
    labels.writeInt (1);
    labels.write ("cue\0", 4);

    for (const int v : { 0, 0, 20833, 60, 0, 0, 0, 1, 0, 0, 0, 100, 1000, 0, 0 })
        smpl.writeInt (v);

    info.write ("INFOISFT", 8);
    info.writeInt (6);
    info.write ("tests\0", 6);

    riff.chunks.insert (riff.chunks.begin() + 1, { "bext", juce::MemoryBlock (64, true), {} });
    riff.chunks.insert (riff.chunks.begin() + 1, { "LIST", labels.getMemoryBlock(), {} });
    riff.chunks.insert (riff.chunks.begin() + 1, { "cue ", cue.getMemoryBlock(), {} });
    riff.chunks.push_back ({ "smpl", smpl.getMemoryBlock(), {} });
    riff.chunks.push_back ({ "LIST", info.getMemoryBlock(), {} });
    return riff;
}

// One to three changes: a chunk's id (to another chunk's or to random
// bytes), a chunk's size (to a boundary or a random value), or a byte.
juce::MemoryBlock mutate (const Riff& riff, juce::Random& random)
{
    static const std::array<const char*, 9> ids { "fmt ", "data", "cue ", "LIST", "bext", "smpl", "fact", "RIFF", "adtl" };
    static const std::array<std::uint32_t, 8> sizes { 0, 1, 2, 0xffffffff, 0xfffffffd, 0x7ffffff0, 0x80000000, 0x40000000 };

    auto bytes = riff.bytes();
    auto offsets = riff.chunkOffsets();
    offsets.push_back (0);  // the RIFF header too
    auto* b = static_cast<std::uint8_t*> (bytes.getData());

    for (int n = 1 + random.nextInt (3); --n >= 0;)
    {
        const auto at = offsets[(std::size_t) random.nextInt ((int) offsets.size())];

        switch (random.nextInt (3))
        {
            case 0:
                if (random.nextBool())
                    std::memcpy (b + at, ids[(std::size_t) random.nextInt ((int) ids.size())], 4);
                else
                    for (int i = 0; i < 4; ++i)
                        b[at + (std::size_t) i] = (std::uint8_t) random.nextInt (256);
                break;

            case 1:
            {
                std::uint32_t now = 0;

                for (int i = 0; i < 4; ++i)
                    now |= (std::uint32_t) b[at + 4 + (std::size_t) i] << (8 * i);

                const auto size = random.nextInt (3) == 0 ? now + (std::uint32_t) random.nextInt ({ -2, 3 })
                                  : random.nextBool() ? sizes[(std::size_t) random.nextInt ((int) sizes.size())]
                                                      : (std::uint32_t) random.nextInt64();
                for (int i = 0; i < 4; ++i)
                    b[at + 4 + (std::size_t) i] = (std::uint8_t) (size >> (8 * i));
                break;
            }

            default:
                b[random.nextInt ((int) bytes.getSize())] = (std::uint8_t) random.nextInt (256);
                break;
        }
    }

    return bytes;
}

class MutationRun : public ::testing::TestWithParam<int>
{
};

TEST_P (MutationRun, EveryFileIsRenderedOrRefused)
{
    const int batch = GetParam();
    juce::Random random (20261213 + batch);
    const auto riff = honestFile();
    int rendered = 0, refused = 0, other = 0;

    for (int i = 0; i < filesPerBatch; ++i)
    {
        const auto folder = makeFolder();
        ASSERT_TRUE (folder.isDirectory());
        const auto in = folder.getChildFile ("in.wav"), out = folder.getChildFile ("out.wav");
        const auto bytes = mutate (riff, random);
        in.replaceWithData (bytes.getData(), bytes.getSize());

        // The lighter bundle to load: LV2 (from the tests' private ~/.lv2).
        const auto e = run (folder, { "render", "--format", "lv2", "--in", in.getFullPathName(), "--out", out.getFullPathName() });
        const auto file = "batch " + juce::String (batch) + " file " + juce::String (i);
        const auto read = readSound (in);
        const auto written = e.exitCode == 0 ? readSound (out) : std::nullopt;

        if (e.exitCode == 0 && read && written && written->frames() == read->frames() && read->frames() > 0)
            ++rendered;
        else if (e.exitCode == 1 && e.err.contains (in.getFullPathName()) && ! out.exists()
                 && namesIn (folder).joinIntoString (" ") == "in.wav stderr.txt stdout.txt")
            ++refused;
        else
        {
            ++other;
            ADD_FAILURE() << file << ": " << e.describe() << ", " << (written ? written->frames() : -1) << " frames written of "
                          << (read ? read->frames() : -1) << " read by libsndfile\n" << e.err
                          << "(kept in " << folder.getFullPathName() << ")";
            continue;
        }

        folder.deleteRecursively();
    }

    std::cout << "batch " << batch << ": " << filesPerBatch << " files, " << rendered << " rendered, " << refused
              << " refused, " << other << " anything else\n";
    RecordProperty ("rendered", rendered);
    RecordProperty ("refused", refused);
    EXPECT_EQ (other, 0);
}

INSTANTIATE_TEST_SUITE_P (Seeded, MutationRun, ::testing::Range (0, batches));
}
