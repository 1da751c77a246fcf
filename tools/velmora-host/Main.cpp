// velmora-host: shows the plug-in doing its job in a real host. It loads the
// installed bundles (~/.vst3/Velmora.vst3 and the LV2 plug-in in ~/.lv2)
// through JUCE's VST3 and LV2 hosting, raises each fader in turn, measures the
// gain of a test tone at the band's frequency and prints it next to the
// design's. With "render" it runs a sound file (or a test signal) through the
// plug-in with chosen parameter values and writes the result as a 32-bit
// float WAV.

#include "FilterDesign.h"
#include "HostKit.h"
#include "InputFile.h"
#include "OutputFile.h"
#include "Settings.h"

#include <algorithm>
#include <complex>
#include <cstdlib>
#include <iostream>
#include <vector>

namespace
{
// The rate of the band measurement, of the test signal and of the design curve in designDb. A
// render of a file runs at the file's own rate instead.
constexpr double sampleRate = 48000.0;
// Frames per processBlock call and the capacity of the render's buffers; the last block of a
// render may be shorter.
constexpr int blockSize = 512;
// The fader value each band is raised to, alone, when it is measured.
constexpr float raisedDb = 3.0f;
// A band counts as matching when its measured gain is within this many dB of its design.
constexpr double allowedErrorDb = 0.05;

// measureBands pairs entry i with velmora::bands[i], so this order must follow the design's band
// order.
const juce::StringArray bandNames { "Weight", "Body", "Box", "Voice", "Bite", "Air" };

void usage()
{
    std::cout << "usage:\n"
                 "  velmora-host [--format vst3|lv2|both] [--vst3 BUNDLE]\n"
                 "      measures each band of the installed plug-in against its design\n"
                 "  velmora-host render [--format vst3|lv2] [--vst3 BUNDLE] [--in FILE] --out FILE.wav\n"
                 "                      [--set NAME=VALUE]...\n"
                 "      renders a mono or stereo sound file that libsndfile reads (WAV, AIFF,\n"
                 "      FLAC, Ogg Vorbis, ...; without --in, four seconds of test signal)\n"
                 "      through the plug-in into a 32-bit float WAV; NAME is a parameter\n"
                 "      (weight, body, box, voice, bite, air in dB from -3 to 3;\n"
                 "      stereo Both|Mid|Side; bypass on|off)\n";
}

// The default bundle path; --vst3 replaces it.
juce::File installedVst3()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".vst3/Velmora.vst3");
}

// The design's response of the six bands in series, in dB.
double designDb (const std::array<double, velmora::numBands>& gains, double hz)
{
    // z1 is e^(-jω) with ω = 2π·hz/sampleRate; for 1000 Hz at 48000 Hz, ω is about 0.131 rad.
    const auto z1 = std::polar (1.0, -juce::MathConstants<double>::twoPi * hz / sampleRate);
    double db = 0.0;

    for (std::size_t i = 0; i < gains.size(); ++i)
    {
        const auto& b = velmora::bands[i];
        const auto c = velmora::design (b.kind, b.frequencyHz, b.q, gains[i], sampleRate);
        // Evaluates each biquad with a0 taken as 1. Adding the dB values of the bands gives the dB
        // value of their product, which is the cascade's response.
        const auto h = (c.b0 + c.b1 * z1 + c.b2 * z1 * z1) / (1.0 + c.a1 * z1 + c.a2 * z1 * z1);
        // A zero magnitude gives -1000 dB rather than minus infinity.
        db += juce::Decibels::gainToDecibels (std::abs (h), -1000.0);
    }

    return db;
}

juce::String kindName (velmora::Kind k)
{
    switch (k)
    {
        case velmora::Kind::lowShelf:  return "low shelf";
        case velmora::Kind::peak:      return "bell";
        case velmora::Kind::highShelf: return "high shelf";
    }

    // Reached only for a value outside the three enumerators.
    return {};
}

// Sets `where` for the report even on failure. It prints the reason and returns null when loading
// fails or when prepare refuses stereo in and out. For LV2 the plug-in is found by its URI, and
// `vst3` is not used.
std::unique_ptr<juce::AudioPluginInstance> load (hostkit::Session& session, hostkit::Format format,
                                                 const juce::File& vst3, juce::String& where)
{
    where = format == hostkit::Format::vst3 ? vst3.getFullPathName() : juce::String (VELMORA_LV2_URI) + " (in ~/.lv2)";
    juce::String error;
    auto instance = session.load (format, format == hostkit::Format::vst3 ? vst3.getFullPathName() : juce::String (VELMORA_LV2_URI),
                                  sampleRate, blockSize, error);

    if (instance == nullptr)
        std::cerr << hostkit::formatName (format) << ": " << error << "\n";
    else if (! hostkit::prepare (*instance, sampleRate, blockSize))
        std::cerr << hostkit::formatName (format) << ": the plug-in refused stereo in and out\n";
    else
        return instance;

    return {};
}

// The plug-in's own parameter of this name (not a port the LV2 host adds).
juce::AudioProcessorParameter* parameter (juce::AudioPluginInstance& instance, const juce::String& name)
{
    // Bypass is taken from the host's bypass parameter, not found by name.
    if (name.equalsIgnoreCase ("bypass"))
        return instance.getBypassParameter();

    // Returns the first parameter whose name, cut to 100 characters, matches in any case. A
    // parameter that is not a hosted one is accepted as it is.
    for (auto* p : instance.getParameters())
        if (p->getName (100).equalsIgnoreCase (name))
            if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p); hosted == nullptr || ! hosted->getParameterID().startsWith ("sym:"))
                return p;

    return nullptr;
}

// Returns 1 when the plug-in does not load or lacks a fader, or when any band falls outside
// allowedErrorDb, and 0 otherwise. A missing fader stops the table at once.
int measureBands (hostkit::Session& session, hostkit::Format format, const juce::File& vst3)
{
    juce::String where;
    auto instance = load (session, format, vst3, where);

    if (instance == nullptr)
        return 1;

    const auto d = instance->getPluginDescription();
    std::cout << "\n" << d.name << " by " << d.manufacturerName << ", " << hostkit::formatName (format)
              << " plug-in from " << where << ", " << sampleRate << " Hz\n\n";
    std::cout << juce::String ("band").paddedRight (' ', 8) << juce::String ("region").paddedRight (' ', 12)
              << juce::String ("tone Hz").paddedLeft (' ', 8) << juce::String ("fader").paddedLeft (' ', 10)
              << juce::String ("measured").paddedLeft (' ', 11) << juce::String ("design").paddedLeft (' ', 10)
              << juce::String ("error").paddedLeft (' ', 9) << "\n";

    int failures = 0;

    for (int band = 0; band < velmora::numBands; ++band)
    {
        auto* fader = parameter (*instance, bandNames[band]);

        if (fader == nullptr)
        {
            std::cerr << "no parameter " << bandNames[band] << "\n";
            return 1;
        }

        // Only this band gets raisedDb in `gains`; the others stay at 0 dB, so the design compared
        // with is the cascade with one band raised.
        hostkit::setNormalised (*fader, hostkit::faderToNormalised (raisedDb));
        std::array<double, velmora::numBands> gains {};
        gains[(std::size_t) band] = raisedDb;
        const double hz = velmora::bands[(std::size_t) band].frequencyHz;
        // Measured at the band's own frequency, where its raise is expected to show.
        const double measured = hostkit::measureGainDb (*instance, hz, sampleRate, blockSize);
        const double expected = designDb (gains, hz);
        const double error = measured - expected;
        failures += std::abs (error) > allowedErrorDb ? 1 : 0;

        std::cout << bandNames[band].toLowerCase().paddedRight (' ', 8)
                  << kindName (velmora::bands[(std::size_t) band].kind).paddedRight (' ', 12)
                  << juce::String ((int) hz).paddedLeft (' ', 8)
                  << fader->getText (fader->getValue(), 20).paddedLeft (' ', 10)
                  << (juce::String (measured, 3) + " dB").paddedLeft (' ', 11)
                  << (juce::String (expected, 3) + " dB").paddedLeft (' ', 10)
                  << juce::String (std::abs (error) < 0.00005 ? 0.0 : error, 4).paddedLeft (' ', 9) << "\n";

        // Puts the fader back at the normalised midpoint before the next band is raised.
        hostkit::setNormalised (*fader, 0.5f);
    }

    std::cout << (failures == 0 ? "every band matches its design\n" : "some bands differ from their design\n");
    return failures == 0 ? 0 : 1;
}

// Four seconds of test material: a slow logarithmic sweep on the left and
// its inverse on the right, over quiet noise.
juce::AudioBuffer<float> testSignal()
{
    // 4 × 48000 = 192000 frames, exactly 375 blocks of 512.
    const int length = (int) (sampleRate * 4.0);
    juce::AudioBuffer<float> b (2, length);
    // A fixed seed makes the noise the same on every run.
    juce::Random random (7);
    double phase = 0.0;

    for (int i = 0; i < length; ++i)
    {
        // The frequency rises from 20 Hz at the first frame toward 20 × 1000 = 20000 Hz at the
        // last. Phase is accumulated, not computed from time, so the changing frequency causes no
        // jumps.
        const double hz = 20.0 * std::pow (1000.0, (double) i / length);
        phase += juce::MathConstants<double>::twoPi * hz / sampleRate;
        const float tone = 0.25f * (float) std::sin (phase);
        b.setSample (0, i, tone + 0.02f * (random.nextFloat() - 0.5f));
        b.setSample (1, i, -tone + 0.02f * (random.nextFloat() - 0.5f));
    }

    return b;
}

// Settings are parsed first, then the input is opened, the output created and the plug-in loaded,
// so a bad --set or file is refused before the plug-in loads. Each later failure returns 1 without
// commit, and the output's destructor then removes its temporary file.
int render (hostkit::Session& session, hostkit::Format format, const juce::File& vst3,
            const juce::File& in, const juce::File& out, const juce::StringArray& settingTexts)
{
    const auto refuse = [] (const std::string& why) { std::cerr << why << "\n"; return 1; };
    std::vector<settings::Setting> chosen;
    std::string error;

    for (const auto& text : settingTexts)
    {
        const auto s = settings::parse (text.toStdString(), error);

        if (! s)
            return refuse (error);

        chosen.push_back (*s);
    }

    // The input is read a block at a time as it is rendered.
    std::unique_ptr<InputFile> input;
    juce::AudioBuffer<float> signal;
    // The plug-in is loaded and the output written at the input's rate, so nothing is resampled.
    double rate = sampleRate;

    // An empty File means no --in was given.
    if (in != juce::File())
    {
        input = InputFile::open (in.getFullPathName().toStdString(), error);

        if (input == nullptr)
            return refuse (error);

        rate = input->sampleRate();
    }
    else
    {
        signal = testSignal();
    }

    auto output = OutputFile::create (out.getFullPathName().toStdString(), rate, error);

    if (output == nullptr)
        return refuse (error);

    juce::String loadError;
    auto instance = session.load (format, format == hostkit::Format::vst3 ? vst3.getFullPathName() : juce::String (VELMORA_LV2_URI),
                                  rate, blockSize, loadError);

    // An empty loadError means the load succeeded and prepare refused.
    if (instance == nullptr || ! hostkit::prepare (*instance, rate, blockSize))
        return refuse ((hostkit::formatName (format) + ": " + (loadError.isEmpty() ? "the plug-in refused stereo" : loadError)).toStdString());

    std::cout << "rendering through the " << hostkit::formatName (format) << " plug-in at " << rate << " Hz:\n";

    // Every setting is in place before the first block, so the render is at
    // the settings from its first sample.
    for (const auto& s : chosen)
    {
        auto* p = parameter (*instance, s.name);

        if (p == nullptr)
            return refuse (hostkit::formatName (format).toStdString() + ": the plug-in has no parameter " + s.name);

        hostkit::setNormalised (*p, s.normalised);
        std::cout << "  " << s.name << " = " << s.shown << "\n";
    }

    // At least two channels, and as many as the plug-in's wider side, so processBlock has room;
    // only channels 0 and 1 are written out.
    const int channels = juce::jmax (2, instance->getTotalNumInputChannels(), instance->getTotalNumOutputChannels());
    juce::AudioBuffer<float> block (channels, blockSize), source (2, blockSize);
    // Holds up to blockSize frames of one or two input channels on the way in, and stereo on the
    // way out.
    std::vector<float> interleaved ((std::size_t) (2 * blockSize));
    juce::MidiBuffer midi;
    // Zero when reading a file, because `signal` stays empty.
    const juce::int64 testFrames = signal.getNumSamples();
    juce::int64 frames = 0;

    for (;;)
    {
        int n = 0;

        if (input != nullptr)
        {
            const auto got = input->read (interleaved.data(), blockSize, error);

            if (got < 0)
                return refuse (error);

            n = (int) got;
            const int ch = input->channels();

            for (int i = 0; i < n; ++i)
                for (int c = 0; c < 2; ++c)
                    source.setSample (c, i, interleaved[(std::size_t) (i * ch + std::min (c, ch - 1))]);  // mono to both sides
        }
        else
        {
            // With 192000 test frames, block 376 finds none left and n becomes 0.
            n = (int) std::min<juce::int64> (blockSize, testFrames - frames);

            for (int c = 0; c < 2 && n > 0; ++c)
                source.copyFrom (c, 0, signal, c, (int) frames, n);
        }

        // Ends at the file's end, where read returns 0, or when the test signal is used up.
        if (n == 0)
            break;

        // Shrinks the block to n without reallocating, since its capacity is already blockSize.
        block.setSize (channels, n, false, false, true);
        hostkit::processBlock (*instance, source, 0, block, midi);

        for (int i = 0; i < n; ++i)
            for (int c = 0; c < 2; ++c)
                interleaved[(std::size_t) (2 * i + c)] = block.getSample (c, i);

        if (! output->write (interleaved.data(), n, error))
            return refuse (error);

        frames += n;
    }

    if (frames == 0)
        return refuse (in.getFullPathName().toStdString() + ": holds no audio (no complete frame)");

    // A header that claims more frames than were read only warns. The frames that were read are
    // still committed.
    if (input != nullptr && input->declaredFrames().value_or (0) > frames)
        std::cerr << "warning: " << in.getFullPathName() << ": its header declares " << *input->declaredFrames()
                  << " frames, the file holds " << frames << "; rendered those " << frames << "\n";

    // The only step that replaces the destination; everything before it wrote to the temporary
    // file.
    if (! output->commit (error))
        return refuse (error);

    std::cout << "wrote " << out.getFullPathName() << " (" << frames << " frames)\n";
    return 0;
}
}

int main (int argc, char** argv)
{
    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    // "render" is taken only as the first argument, then removed so the options loop sees only
    // options.
    const bool rendering = args.size() > 0 && args[0] == "render";

    if (rendering)
        args.remove (0);

    // Render allows one format, so it defaults to vst3; measuring defaults to both.
    juce::String format = rendering ? "vst3" : "both";
    juce::File vst3 = installedVst3(), in, out;
    juce::StringArray settings;

    // Every option takes the following argument as its value. An unknown word, or an option with
    // no value left, prints usage and exits with 2, or with 0 for --help and -h.
    for (int i = 0; i < args.size(); ++i)
    {
        const auto& a = args[i];
        const bool hasValue = i + 1 < args.size();

        if (a == "--format" && hasValue)      format = args[++i].toLowerCase();
        else if (a == "--vst3" && hasValue)   vst3 = juce::File::getCurrentWorkingDirectory().getChildFile (args[++i]);
        else if (a == "--in" && hasValue)     in = juce::File::getCurrentWorkingDirectory().getChildFile (args[++i]);
        else if (a == "--out" && hasValue)    out = juce::File::getCurrentWorkingDirectory().getChildFile (args[++i]);
        else if (a == "--set" && hasValue)    settings.add (args[++i]);
        else
        {
            usage();
            return a == "--help" || a == "-h" ? 0 : 2;
        }
    }

    // Render refuses "both" and needs --out.
    if (! juce::StringArray { "vst3", "lv2", "both" }.contains (format) || (rendering && (format == "both" || out == juce::File())))
    {
        usage();
        return 2;
    }

    // Rendering shows nothing, so it needs no X server: without DISPLAY the
    // session opens no connection of its own, and a server that is named but
    // does not answer cannot hold the render up.
    if (rendering)
        unsetenv ("DISPLAY");

    hostkit::Session session;
    int result = 0;

    if (rendering)
    {
        result = render (session, format == "lv2" ? hostkit::Format::lv2 : hostkit::Format::vst3, vst3, in, out, settings);
    }
    else
    {
        // Results are ORed, so with "both" the second format is still measured after the first
        // fails, and either failure gives 1.
        if (format != "lv2")
            result |= measureBands (session, hostkit::Format::vst3, vst3);

        if (format != "vst3")
            result |= measureBands (session, hostkit::Format::lv2, vst3);
    }

    // A host that aborts on an X error would have stopped at any of these.
    for (const auto& error : hostkit::Session::unexpectedXErrors())
    {
        std::cerr << "X error: " << error << "\n";
        result = 1;
    }

    return result;
}
