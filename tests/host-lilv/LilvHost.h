#pragma once

// A plain LV2 host on lilv, the library Ardour, jalv and Carla load plug-ins
// with. It finds the plug-in by its URI among the bundles on LV2_PATH,
// supplies the features and ports the bundle asks for, and speaks to it with
// patch:Set and patch:Get on the control port, as those hosts do. No JUCE: a
// fault JUCE's client shares with JUCE's own LV2 hosting shows here.

#include <lilv/lilv.h>
#include <lv2/options/options.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lilvhost
{
// One lilv world and one URID map for the process, loaded once from LV2_PATH.
class World
{
public:
    static World& get();

    LilvWorld* world() const { return lilvWorld; }
    const LilvPlugin* plugin (const std::string& uri) const;

    LV2_URID map (const std::string& uri);
    const char* unmap (LV2_URID urid) const;

    LV2_URID_Map* mapFeature() { return &urid_map; }
    LV2_URID_Unmap* unmapFeature() { return &urid_unmap; }

    World (const World&) = delete;
    World& operator= (const World&) = delete;

private:
    World();
    ~World();

    LilvWorld* lilvWorld = nullptr;
    std::map<std::string, LV2_URID> ids;
    std::vector<std::string> uris;  // uris[id - 1]
    LV2_URID_Map urid_map {};
    LV2_URID_Unmap urid_unmap {};
};

// A parameter value the plug-in sent on its notify port (a patch:Set).
struct Notified
{
    std::string property;  // the parameter's URI
    float value;
};

// One running instance of a plug-in with stereo audio ports, an atom control
// input and notify output, and the control input ports it declares
// (including "enabled"), each held at a value of the host's.
class Instance
{
public:
    // Activated at once, or left for the host to activate (a state restored
    // between instantiation and activation, as hosts load a session).
    enum class Activation { now, later };

    Instance (const std::string& pluginUri, double sampleRate, int blockSize, Activation activation = Activation::now);
    ~Instance();

    Instance (const Instance&) = delete;
    Instance& operator= (const Instance&) = delete;

    // The URIs of the features this host gives the plug-in.
    static std::vector<std::string> suppliedFeatures();

    void setControlPort (const std::string& symbol, float value);

    // LV2's activate and deactivate, as a host's switch or a restart of its
    // engine calls them, each in turn as LV2 asks (a call out of turn throws).
    void activate();
    void deactivate();

    // Messages for the next block's control input, at its first frame.
    void patchSet (const std::string& property, float value);
    void patchGet (std::optional<std::string> subject, std::optional<std::string> property);

    // Runs the audio through in blocks; events queued go with the first block.
    // Returns the left and right outputs.
    std::vector<std::vector<float>> process (const std::vector<float>& left, const std::vector<float>& right);

    // What the notify port carried since the last call, in order.
    std::vector<Notified> takeNotified();

    // The plug-in's state as Turtle (lilv_state_to_string) and back.
    std::string saveState();
    void restoreState (const std::string& turtle);

    // Hands the plug-in's state interface one property to restore, as a host
    // restoring a session does: `size` bytes at `value` of atom type `type`
    // under the key `key`, nothing under any other key. Returns what the
    // plug-in's restore returned.
    LV2_State_Status restoreProperty (const std::string& key, const void* value, std::size_t size, const std::string& type);

    const LilvPlugin* plugin() const { return lilvPlugin; }

private:
    void runBlock (int numFrames);
    void readNotifications();
    void resetControlInput();

    const LilvPlugin* lilvPlugin = nullptr;
    LilvInstance* instance = nullptr;
    bool active = false;
    const int maxBlock;
    std::vector<float> audioIn[2], audioOut[2];
    std::map<std::string, uint32_t> controlIndex;  // control input symbol -> port index
    std::vector<float> controlValues;              // by port index
    std::vector<uint64_t> controlIn, controlOut;   // atom sequences, 8-byte aligned
    std::vector<Notified> notified;
    int32_t blockLengthOption = 0, sequenceSizeOption = 0;
    std::vector<LV2_Options_Option> options;
    std::vector<LV2_Feature> featureStore;
    std::vector<const LV2_Feature*> features;
};
}
