// Saved states from anywhere (a flipped byte, a cut copy, a hand edit, a
// stranger's preset) handed to the LV2 plug-in as a host restoring a session
// does, through its state interface and through a Turtle state: every restore
// returns, the output stays finite, the values are the old ones or the valid
// new ones, and the next save restores into a fresh instance.

#include "DspMeasure.h"
#include "LilvHost.h"
#include "StateBlocks.h"
#include "StateString.h"

#include <gtest/gtest.h>
#include <lv2/atom/atom.h>

#include <cmath>
#include <iostream>
#include <map>
#include <random>

namespace
{
const std::string pluginUri = VELMORA_LV2_URI;
const std::string stateKey = pluginUri + ":StateString";  // where JUCE's client keeps the state string
constexpr int blockSize = 512;

using Values = std::map<std::string, float>;

std::unique_ptr<lilvhost::Instance> load()
{
    return std::make_unique<lilvhost::Instance> (pluginUri, dsptest::rate48k, blockSize);
}

// What one block of noise shows: the values the plug-in answers a patch:Get
// with, and whether every output sample is finite.
struct Observed
{
    Values values;
    bool finiteOutput = true;
};

Observed observe (lilvhost::Instance& instance)
{
    instance.takeNotified();
    instance.patchGet (std::nullopt, std::nullopt);
    const auto in = measure::noise (blockSize, 11u);

    Observed seen;

    for (const auto& channel : instance.process (in, in))
        for (const auto sample : channel)
            seen.finiteOutput = seen.finiteOutput && std::isfinite (sample);

    for (const auto& n : instance.takeNotified())
        seen.values[n.property.substr (pluginUri.size() + 1)] = n.value;

    return seen;
}

std::string describe (const Values& values)
{
    std::string text;

    for (const auto& [id, value] : values)
        text += (text.empty() ? "" : " ") + id + "=" + std::to_string (value);

    return "{" + text + "}";
}

// Within each parameter's range and of its kind.
bool arePlausible (const Values& values)
{
    for (const auto& [id, value] : values)
    {
        const bool choice = id == "stereo" || id == "bypass";
        const float top = id == "stereo" ? 2.0f : (id == "bypass" ? 1.0f : 3.0f);
        const float bottom = choice ? 0.0f : -3.0f;

        if (! std::isfinite (value) || value < bottom || value > top || (choice && value != std::round (value)))
            return false;
    }

    return values.size() == 8;
}

// The state string within a saved Turtle state, and the Turtle with another in its place.
std::pair<std::size_t, std::size_t> stringSpan (const std::string& turtle)
{
    const auto key = turtle.find ("<" + stateKey + ">");
    const auto open = turtle.find ('"', key);
    const auto close = turtle.find ('"', open + 1);

    if (key == std::string::npos || open == std::string::npos || close == std::string::npos)
        throw std::runtime_error ("no state string in the saved Turtle:\n" + turtle);

    return { open + 1, close - open - 1 };
}

std::string stringIn (const std::string& turtle)
{
    const auto [at, length] = stringSpan (turtle);
    return turtle.substr (at, length);
}

std::string withString (std::string turtle, const std::string& text)
{
    const auto [at, length] = stringSpan (turtle);
    return turtle.replace (at, length, text);
}

// An instance with `set` applied, saved.
std::string savedTurtle (const Values& set)
{
    auto source = load();

    for (const auto& [id, value] : set)
        source->patchSet (pluginUri + ":" + id, value);

    observe (*source);
    return source->saveState();
}

// Hands the state interface `text` as an atom:String, with its terminating zero as LV2 strings carry.
LV2_State_Status restoreString (lilvhost::Instance& instance, const std::string& text)
{
    return instance.restoreProperty (stateKey, text.c_str(), text.size() + 1, LV2_ATOM__String);
}

// The values before the restore (`old`) and those of the honest state (`saved`):
// every parameter differs between the two.
const Values old { { "weight", -2.0f }, { "body", 1.5f }, { "box", 0.5f }, { "voice", 3.0f },
                   { "bite", -1.0f }, { "air", 2.5f }, { "stereo", 1.0f }, { "bypass", 0.0f } };
const Values saved { { "weight", 1.25f }, { "body", -0.5f }, { "box", -2.5f }, { "voice", -3.0f },
                     { "bite", 1.0f }, { "air", 3.0f }, { "stereo", 2.0f }, { "bypass", 1.0f } };

struct Honest
{
    std::string oldString, savedTurtle, savedString;
    stateblocks::Bytes savedBlock;
};

const Honest& honest()
{
    static const Honest states = []
    {
        Honest h;
        h.oldString = stringIn (savedTurtle (old));
        h.savedTurtle = savedTurtle (saved);
        h.savedString = stringIn (h.savedTurtle);
        h.savedBlock = statestring::decode (h.savedString);
        return h;
    }();

    return states;
}

// The saved string with its byte count (before the dot) replaced.
std::string withCount (const std::string& count)
{
    const auto& s = honest().savedString;
    return count + s.substr (s.find ('.'));
}

std::string savedTextChanged (std::string (*change) (const std::string&))
{
    return statestring::encode (stateblocks::binaryXml (change (stateblocks::textOf (honest().savedBlock))));
}

enum class Outcome
{
    applied,      // the saved values
    undecodable,  // the client refuses the string (an error to the host), old values
    refused       // the plug-in refuses what it decodes to, old values
};

enum class Via
{
    stateInterface,
    turtle
};

struct Row
{
    std::string what;
    std::string text;
    Via via;
    Outcome outcome;
};

std::vector<Row> rows()
{
    const auto& h = honest();
    const auto count = h.savedBlock.size();
    std::string minusFirst = h.savedString;
    minusFirst[0] = '-';

    return {
        { "the saved string", h.savedString, Via::stateInterface, Outcome::applied },
        { "its count one short (the terminating zero left out)", withCount (std::to_string (count - 1)), Via::stateInterface, Outcome::applied },
        { "its first character turned into '-'", minusFirst, Via::stateInterface, Outcome::undecodable },
        { "its count -1", withCount ("-1"), Via::stateInterface, Outcome::undecodable },
        { "its count negated", withCount ("-" + std::to_string (count)), Via::stateInterface, Outcome::undecodable },
        { "its count 4294967295", withCount ("4294967295"), Via::stateInterface, Outcome::undecodable },
        { "its count one more than its text carries", withCount (std::to_string (count + 1)), Via::stateInterface, Outcome::undecodable },
        { "no count before the dot", withCount (""), Via::stateInterface, Outcome::undecodable },
        { "XML text whose last byte is a UTF-8 lead byte", savedTextChanged ([] (const std::string& t) { return stateblocks::withLeadByteLast (t); }),
          Via::stateInterface, Outcome::refused },
        { "30,000 nested elements in the state", savedTextChanged ([] (const std::string& t) { return stateblocks::withNestedElements (t, 30000); }),
          Via::stateInterface, Outcome::refused },
        { "10,000 nested elements in the state", savedTextChanged ([] (const std::string& t) { return stateblocks::withNestedElements (t, 10000); }),
          Via::stateInterface, Outcome::refused },
        { "the saved Turtle", h.savedTurtle, Via::turtle, Outcome::applied },
        { "the Turtle with its string's first character '-'", withString (h.savedTurtle, minusFirst), Via::turtle, Outcome::undecodable },
        { "the Turtle with its string's count -1", withString (h.savedTurtle, withCount ("-1")), Via::turtle, Outcome::undecodable },
    };
}
}

TEST (LilvState, everyStateFromAnywhereReturnsWithTheOldOrTheValidNewValues)
{
    for (const auto& row : rows())
    {
        auto instance = load();
        ASSERT_EQ (restoreString (*instance, honest().oldString), LV2_STATE_SUCCESS) << row.what;
        ASSERT_EQ (observe (*instance).values, old) << row.what << ": the values before the restore";

        // An exception that leaves the restore ends a host (it unwinds into C).
        if (row.via == Via::stateInterface)
        {
            LV2_State_Status status = LV2_STATE_SUCCESS;
            EXPECT_NO_THROW (status = restoreString (*instance, row.text)) << row.what;

            if (row.outcome == Outcome::undecodable)
                EXPECT_NE (status, LV2_STATE_SUCCESS) << row.what << ": reported as an error";
            else
                EXPECT_EQ (status, LV2_STATE_SUCCESS) << row.what;
        }
        else
        {
            EXPECT_NO_THROW (instance->restoreState (row.text)) << row.what;
        }

        const auto after = observe (*instance);
        EXPECT_TRUE (after.finiteOutput) << row.what << ": the output stays finite";
        EXPECT_EQ (after.values, row.outcome == Outcome::applied ? saved : old)
            << row.what << (row.outcome == Outcome::applied ? ": the saved values" : ": the old values");

        auto fresh = load();
        fresh->restoreState (instance->saveState());
        EXPECT_EQ (observe (*fresh).values, after.values) << row.what << ": the next save restores into a fresh instance";
    }
}

// Seeded single-byte changes of the decoded state, single-character changes of
// the string and every truncation of it, each restored over the old values.
// None may end the process or draw a sanitizer report; each leaves the old
// values ("kept") or applies values within the parameters' ranges whose next
// save restores alike ("applied"); anything else counts as "other".
TEST (LilvState, mutatedSavedStatesAreKeptOrApplied)
{
    const auto& h = honest();
    std::vector<std::string> mutations;
    std::mt19937 rng (20261213u);

    for (int i = 0; i < 1500; ++i)
    {
        auto block = h.savedBlock;
        auto& byte = block[rng() % block.size()];
        byte = (std::uint8_t) (byte + 1 + rng() % 255);
        mutations.push_back (statestring::encode (block));
    }

    for (int i = 0; i < 1500; ++i)
    {
        auto text = h.savedString;
        auto& c = text[rng() % text.size()];
        c = (char) (std::uint8_t) ((std::uint8_t) c + 1 + rng() % 254);

        if (c == '\0')
            c = '.';

        mutations.push_back (text);
    }

    for (std::size_t length = 0; length < h.savedString.size(); ++length)
        mutations.push_back (h.savedString.substr (0, length));

    auto instance = load();
    auto second = load();
    int applied = 0, kept = 0, other = 0;

    for (std::size_t i = 0; i < mutations.size(); ++i)
    {
        restoreString (*instance, h.oldString);
        restoreString (*instance, mutations[i]);
        const auto after = observe (*instance);

        std::string fault;

        if (! after.finiteOutput)
            fault = "a non-finite output";
        else if (! arePlausible (after.values))
            fault = "values outside their ranges: " + describe (after.values);
        else if (after.values != old)
        {
            restoreString (*second, h.oldString);
            second->restoreState (instance->saveState());
            const auto again = observe (*second).values;

            if (again != after.values)
                fault = "a save that restores as " + describe (again) + ", not " + describe (after.values);
        }

        const bool fine = fault.empty();

        if (! fine)
            ADD_FAILURE() << "mutation " << i << " (" << mutations[i] << "): " << fault;

        if (! fine)
            ++other;
        else if (after.values == old)
            ++kept;
        else
            ++applied;
    }

    std::cout << mutations.size() << " mutated states: applied " << applied << ", kept " << kept << ", other " << other << '\n';
    EXPECT_EQ (other, 0);
    EXPECT_EQ (applied + kept, (int) mutations.size());
}
