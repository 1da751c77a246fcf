/*
 * Turns one --set text of the form NAME=VALUE into a Setting that holds the parameter's name as
 * the plug-in spells it, a normalised value and the text to show. Names and values are trimmed of
 * spaces and tabs, and names match in any case. Fader values must be plain decimal dB within plus
 * or minus hostkit::faderRangeDb and are mapped through hostkit::faderToNormalised. Stereo choices
 * map to 0, 0.5 and 1, and bypass maps to 0 or 1. Each refusal sets `error` to quote the text and
 * say what is accepted.
 */
#include "Settings.h"

#include "HostKit.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>

namespace settings
{
namespace
{
// Spelled as the Setting carries them; matched against the typed name only after lowering both.
constexpr std::array<const char*, 6> faders { "Weight", "Body", "Box", "Voice", "Bite", "Air" };
// The index gives the normalised value: Both 0, Mid 0.5, Side 1.
constexpr std::array<const char*, 3> stereoChoices { "Both", "Mid", "Side" };

std::string lower (std::string s)
{
    for (auto& c : s)
        c = (char) std::tolower ((unsigned char) c);

    return s;
}

std::string trim (const std::string& s)
{
    const auto first = s.find_first_not_of (" \t");
    // For "  weight = 1.5\t" the name part "  weight " becomes "weight"; an all-blank string
    // becomes empty.
    return first == std::string::npos ? std::string() : s.substr (first, s.find_last_not_of (" \t") - first + 1);
}

// A plain decimal number: no hex, no "nan" or "inf", no comma, nothing after it.
std::optional<double> decimal (const std::string& s)
{
    // Accepts "1", "-1.5", "+.5", "2." and "1e0"; refuses "0x1", "nan", "1,5" and anything with
    // spaces, so strtod consumes the whole string.
    static const std::regex plain (R"([+-]?([0-9]+(\.[0-9]*)?|\.[0-9]+)([eE][+-]?[0-9]+)?)");

    if (! std::regex_match (s, plain))
        return std::nullopt;

    return std::strtod (s.c_str(), nullptr);
}

std::string allNames()
{
    std::string names;

    for (const auto* f : faders)
        names += lower (f) + ", ";

    return names + "stereo, bypass";
}
}

std::optional<Setting> parse (const std::string& text, std::string& error)
{
    // Only the first '=' splits, so "body=1=2" gives the value "1=2", which decimal then refuses;
    // without '=' the name is the whole text.
    const auto equals = text.find ('=');
    const auto name = lower (trim (text.substr (0, equals)));
    const auto value = equals == std::string::npos ? std::string() : trim (text.substr (equals + 1));

    if (equals == std::string::npos)
    {
        error = "--set " + text + ": expected NAME=VALUE (NAME one of " + allNames() + ")";
        return std::nullopt;
    }

    for (const auto* fader : faders)
    {
        if (name != lower (fader))
            continue;

        const auto db = decimal (value);

        // The limits themselves are accepted: with a range of 3, "air=3" passes and "air=3.01"
        // does not.
        if (! db || std::abs (*db) > hostkit::faderRangeDb)
        {
            char range[64];
            std::snprintf (range, sizeof range, "a number of dB from %g to %g", -hostkit::faderRangeDb, hostkit::faderRangeDb);
            error = "--set " + text + ": " + name + " takes " + range + ", such as " + name + "=-1.5";
            return std::nullopt;
        }

        char shown[32];
        // A typed "-0" is shown as "+0.00 dB" rather than "-0.00 dB"; "weight=-1.5" is shown as
        // "-1.50 dB".
        std::snprintf (shown, sizeof shown, "%+.2f dB", *db == 0.0 ? 0.0 : *db);
        return Setting { fader, hostkit::faderToNormalised ((float) *db), shown };
    }

    if (name == "stereo")
    {
        for (std::size_t i = 0; i < stereoChoices.size(); ++i)
            if (lower (value) == lower (stereoChoices[i]))
                return Setting { "Stereo", (float) i / (float) (stereoChoices.size() - 1), stereoChoices[i] };

        error = "--set " + text + ": stereo takes Both, Mid or Side";
        return std::nullopt;
    }

    if (name == "bypass")
    {
        // "1" and "0" have always been read as on and off.
        const auto v = lower (value);

        // Compared after lowering, so "ON" and "Off" are read too.
        if (v == "on" || v == "1" || v == "off" || v == "0")
        {
            const bool on = v == "on" || v == "1";
            return Setting { "Bypass", on ? 1.0f : 0.0f, on ? "On" : "Off" };
        }

        error = "--set " + text + ": bypass takes on or off";
        return std::nullopt;
    }

    // Reached by any name that is neither a fader, stereo nor bypass, including an empty one from
    // a text that starts with '='.
    error = "--set " + text + ": no parameter \"" + name + "\"; the parameters are " + allNames();
    return std::nullopt;
}
}
