#pragma once

// The render's "--set NAME=VALUE" settings, read strictly: each value is taken
// whole in the units a user knows (dB, a named choice, on/off) or refused with
// a message saying what the parameter accepts. Nothing falls back to 0 or Off.

#include <optional>
#include <string>

namespace settings
{
struct Setting
{
    std::string name;        // the plug-in's parameter name: "Voice", "Stereo", "Bypass"
    float normalised = 0.0f; // the parameter's normalised value
    std::string shown;       // the value as the user wrote it, tidied: "+2.50 dB", "Mid", "On"
};

// The setting for "NAME=VALUE", or nothing with `error` saying why.
std::optional<Setting> parse (const std::string& text, std::string& error);
}
