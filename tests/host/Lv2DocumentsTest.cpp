// The three description documents that the LV2 bundle carries, checked with
// the LV2 tools a user has: lv2_validate (lv2-dev, with sordi), lv2info
// (lilv-utils) and sordi's own RDF parser.

#include <gtest/gtest.h>

#include "HostTestSupport.h"

namespace
{
// The three documents in the order both the existence test and the lv2_validate command line use
// them; each name is looked up inside the LV2 bundle's directory.
const juce::StringArray documents { "manifest.ttl", "dsp.ttl", "ui.ttl" };

// Runs a command and returns its stdout and stderr as one string. If the process cannot start, it
// returns a message instead, so a caller's contains checks fail and print that message rather than
// crash. The result of the 60-second wait is not checked.
juce::String run (const juce::StringArray& command)
{
    juce::ChildProcess process;

    if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return "could not start " + command[0];

    auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish (60000);
    return output;
}

// Turns one bundle document into N-Triples, which prints one triple per line with full URIs. Tests
// can then match exact triple strings whatever prefixes or layout the Turtle uses.
juce::String ntriplesOf (const juce::String& document)
{
    return run ({ "sordi", "-o", "ntriples", hosttest::lv2Bundle().getChildFile (document).getFullPathName() });
}

// What lv2_validate reports about the documents JUCE writes (not about our
// code): each entry is a finding's message and a term that identifies it.
struct KnownFinding
{
    // A substring that the finding's text must contain.
    const char* message;
    // A second substring that tells apart findings sharing a message, as the first two entries and
    // the last two do.
    const char* term;
    // Read by nothing; it only records the reason for the entry.
    const char* why;
};

// A finding counts as known when it contains both the message and the term of any one entry.
const KnownFinding knownJuceFindings[] = {
    { "Subject not in domain <http://usefulinc.com/ns/doap#Project>", "doap#maintainer", "the validator has no DOAP schema to see that a plug-in is a project" },
    { "Subject not in domain <http://usefulinc.com/ns/doap#Project>", "doap#release", "the same, for the release" },
    { "Object not in range <http://lv2plug.in/ns/lv2core#ExtensionData>", "ui#noUserResize", "JUCE lists noUserResize as extension data" },
    { "Object not in range <http://lv2plug.in/ns/lv2core#Feature>", "options#interface", "JUCE lists the options interface as a feature" },
    { "Subject not in domain <http://lv2plug.in/ns/lv2core#Port>", "lv2core#portProperty", "JUCE gives parameters port properties" },
    { "Use of undefined property", ":Program", "JUCE's default preset stores a Program key of its own" },
    { "has no label", ":Program", "the same key" },
};

TEST (Lv2Documents, theBundleHoldsItsThreeDocuments)
{
    // Prints the document's name with a failure, so a missing file is named.
    for (const auto& d : documents)
        EXPECT_TRUE (hosttest::lv2Bundle().getChildFile (d).existsAsFile()) << d;
}

// Every finding of lv2_validate is one that JUCE's writer is known to cause;
// anything else (a parse error, a bad URI, a new finding) fails.
TEST (Lv2Documents, lv2ValidateFindsNothingButJucesKnownFindings)
{
    juce::StringArray command { "lv2_validate" };

    for (const auto& d : documents)
        command.add (hosttest::lv2Bundle().getChildFile (d).getFullPathName());

    const auto output = run (command);
    // Fails early if lv2_validate did not run or printed neither a summary nor an error. Otherwise
    // no findings would be read, and the test would pass.
    ASSERT_TRUE (output.contains ("Found ") || output.contains ("error")) << "lv2_validate ran:\n" << output;

    juce::StringArray findings;
    juce::String current;

    // Groups multi-line findings. A line starting with error: or warning: opens a new finding, and
    // any other line is trimmed and appended to the open one. A "Found " summary line closes the
    // open finding without opening another.
    for (const auto& line : juce::StringArray::fromLines (output))
    {
        if (line.startsWith ("error:") || line.startsWith ("warning:") || line.startsWith ("Found "))
        {
            if (current.isNotEmpty())
                findings.add (current);

            // Clearing the finding on the summary line keeps the lines after it from being
            // appended to anything.
            current = line.startsWith ("Found ") ? juce::String() : line;
        }
        else if (current.isNotEmpty())
        {
            current << " " << line.trim();
        }
    }

    // The last finding has no later header to close it, so it is added here.
    if (current.isNotEmpty())
        findings.add (current);

    int known = 0;

    for (const auto& finding : findings)
    {
        const bool isKnown = std::any_of (std::begin (knownJuceFindings), std::end (knownJuceFindings), [&] (const KnownFinding& k)
                                          { return finding.contains (k.message) && finding.contains (k.term); });
        known += isKnown ? 1 : 0;
        // Each unknown finding fails on its own and prints its full joined text.
        EXPECT_TRUE (isKnown) << "new finding: " << finding;
    }

    // Checks that the parse caught every finding. For example, seven findings read must match
    // "Found 7 error" in the summary. With none read, the output must not mention an error at all.
    EXPECT_TRUE (output.contains ("Found " + juce::String (findings.size()) + " error")
                 || (findings.isEmpty() && ! output.contains ("error")))
        << "every finding was read:\n" << output;
    std::cout << known << " known findings in JUCE's documents\n";
}

TEST (Lv2Documents, lv2infoShowsTheUriAndName)
{
    // LV2_PATH is set to the directory holding the built bundle, so lilv's lv2info can find the
    // plug-in by its URI.
    const auto output = run ({ "env", "LV2_PATH=" + hosttest::lv2Bundle().getParentDirectory().getFullPathName(),
                               "lv2info", hosttest::lv2Uri() });

    EXPECT_TRUE (output.startsWith (hosttest::lv2Uri())) << output;
    // The spaces after each label must match lv2info's column alignment exactly.
    EXPECT_TRUE (output.contains ("Name:              Velmora LQM-350")) << output;
    EXPECT_TRUE (output.contains ("Author:            Quillfern Audio")) << output;
    EXPECT_TRUE (output.contains ("Author Homepage:   https://quillfern.audio")) << output;
    EXPECT_TRUE (output.contains ("dsp.ttl")) << output;
}

// lv2info does not print descriptions; the triple is in dsp.ttl, where hosts read it.
TEST (Lv2Documents, dspDocumentCarriesTheDescriptionAndTheParameters)
{
    const auto triples = ntriplesOf ("dsp.ttl");
    // N-Triples writes every URI in angle brackets, so the plug-in's subject is built the same
    // way.
    const auto plugin = "<" + hosttest::lv2Uri() + ">";

    EXPECT_TRUE (triples.contains (plugin + " <http://usefulinc.com/ns/doap#description> "
                                   "\"A master-bus EQ with six gentle faders, each moving one broad region by up to 3 dB.\" ."))
        << triples;
    EXPECT_TRUE (triples.contains (plugin + " <http://usefulinc.com/ns/doap#name> \"Velmora LQM-350\" ."));

    // Each parameter's URI is the plug-in URI, a colon and the id, for example ":weight" after the
    // URI.
    for (const auto& id : { "weight", "body", "box", "voice", "bite", "air", "stereo", "bypass" })
        EXPECT_TRUE (triples.contains (plugin + " <http://lv2plug.in/ns/ext/patch#writable> <" + hosttest::lv2Uri() + ":" + id + "> ."))
            << id << " is a writable parameter";

    // Matched without a subject, since these labels belong to scale-point nodes rather than to the
    // plug-in.
    for (const auto& label : { "\"Both\"", "\"Mid\"", "\"Side\"" })
        EXPECT_TRUE (triples.contains ("<http://www.w3.org/2000/01/rdf-schema#label> " + juce::String (label))) << label;
}

// The faders' label "dB" reaches LV2 hosts as the unit they know; the choices
// have no unit.
TEST (Lv2Documents, fadersCarryTheDecibelUnit)
{
    const auto triples = ntriplesOf ("dsp.ttl");
    // The spaces on both sides make the predicate match only in its own position within a triple.
    const juce::String unit = " <http://lv2plug.in/ns/extensions/units#unit> ";

    for (const auto& id : { "weight", "body", "box", "voice", "bite", "air" })
        EXPECT_TRUE (triples.contains ("<" + hosttest::lv2Uri() + ":" + id + ">" + unit + "<http://lv2plug.in/ns/extensions/units#db> ."))
            << id << " is in decibels";

    for (const auto& id : { "stereo", "bypass" })
        EXPECT_FALSE (triples.contains ("<" + hosttest::lv2Uri() + ":" + id + ">" + unit)) << id << " has no unit";
}

// A host that offers the stereo choices by name sets the value of the chosen
// scale point, so each point must carry its choice's value in the parameter's
// own range (0 to 2), not a normalised one.
TEST (Lv2Documents, stereoScalePointsCarryTheChoiceValues)
{
    const auto lines = juce::StringArray::fromLines (ntriplesOf ("dsp.ttl"));

    // Returns the subject of the first triple ending in this label, or an empty string if none
    // does.
    const auto nodeLabelled = [&] (const juce::String& label)
    {
        for (const auto& line : lines)
            if (line.endsWith ("<http://www.w3.org/2000/01/rdf-schema#label> \"" + label + "\" ."))
                return line.upToFirstOccurrenceOf (" ", false, false);
        return juce::String();
    };

    // Takes the literal between '#value> "' and the next quote. For example, a line ending
    // '#value> "1"^^<...> .' gives "1".
    const auto valueOf = [&] (const juce::String& node)
    {
        for (const auto& line : lines)
            if (line.startsWith (node + " <http://www.w3.org/1999/02/22-rdf-syntax-ns#value> "))
                return line.fromFirstOccurrenceOf ("#value> \"", false, false).upToFirstOccurrenceOf ("\"", false, false);
        return juce::String();
    };

    const std::pair<const char*, const char*> choices[] { { "Both", "0" }, { "Mid", "1" }, { "Side", "2" } };

    for (const auto& [label, value] : choices)
    {
        const auto node = nodeLabelled (label);
        // Stops the test here, because an empty node would make valueOf search for lines that
        // start with just the predicate.
        ASSERT_TRUE (node.startsWith ("_:")) << label << " is a scale point";
        EXPECT_EQ (valueOf (node), juce::String (value)) << label;
    }
}

TEST (Lv2Documents, manifestNamesThePluginItsUiAndItsPreset)
{
    const auto triples = ntriplesOf ("manifest.ttl");
    const auto plugin = "<" + hosttest::lv2Uri() + ">";

    EXPECT_TRUE (triples.contains (plugin + " <http://www.w3.org/1999/02/22-rdf-syntax-ns#type> <http://lv2plug.in/ns/lv2core#Plugin> ."))
        << triples;
    // The UI's URI is the plug-in URI followed by ":UI", and its type marks it as an X11 UI.
    EXPECT_TRUE (triples.contains ("<" + hosttest::lv2Uri() + ":UI> <http://www.w3.org/1999/02/22-rdf-syntax-ns#type> <http://lv2plug.in/ns/extensions/ui#X11UI> ."))
        << triples;
    // The preset's URI is the plug-in URI followed by ":preset1", and its label must be the
    // plug-in's name.
    EXPECT_TRUE (triples.contains ("<" + hosttest::lv2Uri() + ":preset1> <http://www.w3.org/2000/01/rdf-schema#label> \"Velmora LQM-350\" ."))
        << "the one preset is named in a host's preset menu:\n" << triples;
}
}
