// The committed pictures, previews and label table are exactly what the generator draws:
// run it into a fresh folder and compare every file byte for byte.

#include "ArtFiles.h"

#include <gtest/gtest.h>

using namespace arttest;

TEST (ArtGenerator, RedrawsTheCommittedFilesByteForByte)
{
    // TemporaryFile only picks an unused name; the directory is created next and the generator
    // writes into it.
    const juce::TemporaryFile scratch;
    const auto out = scratch.getFile();
    ASSERT_TRUE (out.createDirectory());

    juce::ChildProcess generator;
    ASSERT_TRUE (generator.start (juce::StringArray { VELMORA_ARTGEN, "--source", sourceDir().getFullPathName(),
                                                      "--out", out.getFullPathName() }));
    // Output is read before the wait so that it can be shown if the exit code is not zero; the
    // wait allows two minutes.
    const auto log = generator.readAllProcessOutput();
    ASSERT_TRUE (generator.waitForProcessToFinish (120000)) << "the generator hangs";
    ASSERT_EQ (generator.getExitCode(), 0u) << log;

    juce::StringArray files;
    for (const auto& name : resourceFiles())
        if (name.endsWith (".png"))
            files.add (name);

    // Every file in the committed preview folder is compared, so each preview there must also be
    // one the generator writes.
    for (const auto& f : sourceDir().getChildFile ("art/preview").findChildFiles (juce::File::findFiles, false, "*"))
        files.add ("art/preview/" + f.getFileName());

    // 14 product pictures and the logo at three densities make 45; the preview folder adds ten.
    EXPECT_EQ (files.size(), 45 + 10) << "45 pictures, 9 previews and the label table";

    for (const auto& name : files)
    {
        juce::MemoryBlock drawn, committed;
        ASSERT_TRUE (out.getChildFile (name).loadFileAsData (drawn)) << "the generator did not write " << name;
        ASSERT_TRUE (sourceDir().getChildFile (name).loadFileAsData (committed)) << name;
        EXPECT_TRUE (drawn == committed) << name << " differs from what the generator draws: run the velmora_art target and commit";
    }

    // A recursive count catches any file the generator writes beyond those compared above.
    const auto written = out.findChildFiles (juce::File::findFiles, true, "*").size();
    EXPECT_EQ (written, files.size()) << "the generator writes exactly the pictures, previews and label table";
    out.deleteRecursively();
}
