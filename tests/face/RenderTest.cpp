// Renderings of the real editor on the product's own art, written into the
// build tree for people to look at: several window sizes and display scales,
// fader values, stereo modes, ON and bypassed, mid-eject, a mono layout, and
// the column layout without art.

#include "FaceTestSupport.h"

namespace facetest
{
namespace
{
    struct Setup
    {
        const char* name;
        int width, height;
        float displayScale;
        std::array<float, 6> faders;
        int stereo;       // 0 Both, 1 Mid, 2 Side
        bool bypass;
        float glow;
        double ejectAgo;  // seconds since an eject press; negative for none
        bool mono;
        bool face;
    };

    const std::array<float, 6> flat { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f };
    const std::array<float, 6> shaped { 2.0f, -1.0f, 0.5f, -3.0f, 1.5f, 3.0f };
    const std::array<float, 6> extremes { -3.0f, 3.0f, -3.0f, 3.0f, -3.0f, 3.0f };

    const std::array<Setup, 12> setups { {
        { "face_520x416_flat", 520, 416, 1.0f, flat, 0, false, 0.5f, -1.0, false, true },
        { "face_520x416_shaped_mid", 520, 416, 1.0f, shaped, 1, false, 0.8f, -1.0, false, true },
        { "face_520x416_display2x", 520, 416, 2.0f, shaped, 1, false, 0.8f, -1.0, false, true },
        { "face_780x624_extremes_side", 780, 624, 1.0f, extremes, 2, false, 1.0f, -1.0, false, true },
        { "face_1040x832_shaped_bypassed", 1040, 832, 1.0f, shaped, 0, true, 0.8f, -1.0, false, true },
        { "face_1040x832_side_on", 1040, 832, 1.0f, extremes, 2, false, 0.3f, -1.0, false, true },
        { "face_1000x500_shaped", 1000, 500, 1.0f, shaped, 1, false, 0.6f, -1.0, false, true },
        { "face_520x416_eject_pressed", 520, 416, 3.0f, flat, 0, false, 0.5f, 0.05, false, true },
        { "face_1040x832_eject_out", 1040, 832, 1.0f, flat, 0, false, 0.5f, 0.3, false, true },
        { "face_1040x832_eject_judder", 1040, 832, 1.0f, flat, 0, false, 0.5f, 0.4, false, true },
        { "face_520x416_mono", 520, 416, 2.0f, shaped, 0, false, 0.7f, -1.0, true, true },
        { "vector_520x416", 520, 416, 1.0f, shaped, 1, false, 0.0f, -1.0, false, false },
    } };

    const std::array<const char*, 6> ids { "weight", "body", "box", "voice", "bite", "air" };
}

TEST (Renders, WrittenForLooking)
{
    for (const auto& s : setups)
    {
        VelmoraProcessor processor;

        if (s.mono)
        {
            ASSERT_TRUE (processor.setBusesLayout ({ { juce::AudioChannelSet::mono() }, { juce::AudioChannelSet::mono() } }));
        }

        auto editor = s.face ? std::make_unique<Probe> (processor) : std::make_unique<Probe> (processor, mirl::ArtSource {});
        auto& e = *editor;
        e.holdAnimation();
        ASSERT_EQ (e.hasFace(), s.face) << s.name;

        for (size_t i = 0; i < 6; ++i)
            setParameter (processor, ids[i], s.faders[i]);

        setParameter (processor, "stereo", (float) s.stereo);
        setParameter (processor, "bypass", s.bypass ? 1.0f : 0.0f);
        e.setSize (s.width, s.height);

        // The pointer at rest, the glow where the case wants it.
        for (int i = 0; i < 60; ++i)
            e.tick();

        e.glow = s.glow;
        e.reelTurns = 0.37f;

        if (s.ejectAgo >= 0.0)
            e.startEjectAgo (s.ejectAgo);

        const auto image = render (e, s.displayScale);
        ASSERT_TRUE (writeRender (image, s.name)) << s.name;
    }
}
}
