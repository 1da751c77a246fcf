/*
 * One lilv world serves the whole process, and its URID map hands out ids 1, 2, 3 in the order
 * URIs are first asked for. Instance uses that map for options, features, atom types and patch
 * messages. Construction finds the plug-in, builds option and feature arrays that must outlive the
 * instance, instantiates it, connects every port to buffers the Instance owns and insists on
 * stereo. Patch messages are appended to the control input sequence. process then cuts the audio
 * into blocks of at most maxBlock frames; each block sets the notify capacity, runs, collects
 * patch:Set notifications, and empties the control input so queued events go with the first block
 * only.
 */
#include "LilvHost.h"

#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/patch/patch.h>
#include <lv2/state/state.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace lilvhost
{
namespace
{
// Capacity of each atom port buffer, also given to the plug-in as its sequence size option.
constexpr std::size_t sequenceBytes = 64 * 1024;

// Errors throw, so a test sees the message as a failure.
void fail (const std::string& what) { throw std::runtime_error (what); }
}

World& World::get()
{
    // Built on the first call and kept until the process exits, so bundles load once.
    static World world;
    return world;
}

World::World()
{
    // Captureless lambdas convert to the C function pointers LV2 expects, and the World itself is
    // the handle they get back.
    urid_map = { this, [] (LV2_URID_Map_Handle h, const char* uri) { return static_cast<World*> (h)->map (uri); } };
    urid_unmap = { this, [] (LV2_URID_Unmap_Handle h, LV2_URID id) { return static_cast<World*> (h)->unmap (id); } };

    lilvWorld = lilv_world_new();
    lilv_world_load_all (lilvWorld);
}

World::~World() { lilv_world_free (lilvWorld); }

const LilvPlugin* World::plugin (const std::string& uri) const
{
    LilvNode* node = lilv_new_uri (lilvWorld, uri.c_str());
    const LilvPlugin* found = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (lilvWorld), node);
    lilv_node_free (node);
    return found;
}

// A new URI gets the next id: the first URI mapped is 1, the second 2. Asking again returns the
// same id, and no id is 0.
LV2_URID World::map (const std::string& uri)
{
    if (const auto it = ids.find (uri); it != ids.end())
        return it->second;

    uris.push_back (uri);
    const auto id = (LV2_URID) uris.size();
    ids.emplace (uri, id);
    return id;
}

const char* World::unmap (LV2_URID urid) const
{
    // Ids are positions in uris plus one, so 0 or an id never handed out gives nullptr.
    return urid >= 1 && urid <= uris.size() ? uris[urid - 1].c_str() : nullptr;
}

std::vector<std::string> Instance::suppliedFeatures()
{
    return { LV2_URID__map, LV2_URID__unmap, LV2_OPTIONS__options, LV2_BUF_SIZE__boundedBlockLength };
}

Instance::Instance (const std::string& pluginUri, double sampleRate, int blockSize, Activation activation)
    : maxBlock (blockSize)
{
    auto& w = World::get();
    lilvPlugin = w.plugin (pluginUri);

    if (lilvPlugin == nullptr)
        fail ("no LV2 plug-in " + pluginUri + " on LV2_PATH");

    // The options point at these members, so the values must live as long as the instance. The
    // minimum and maximum block length both point at the same value.
    blockLengthOption = blockSize;
    sequenceSizeOption = (int32_t) sequenceBytes;
    const auto intType = w.map (LV2_ATOM__Int);
    // The final all-zero entry ends the options array.
    options = { { LV2_OPTIONS_INSTANCE, 0, w.map (LV2_BUF_SIZE__minBlockLength), sizeof (int32_t), intType, &blockLengthOption },
                { LV2_OPTIONS_INSTANCE, 0, w.map (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t), intType, &blockLengthOption },
                { LV2_OPTIONS_INSTANCE, 0, w.map (LV2_BUF_SIZE__sequenceSize), sizeof (int32_t), intType, &sequenceSizeOption },
                { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr } };

    featureStore = { { LV2_URID__map, w.mapFeature() },
                     { LV2_URID__unmap, w.unmapFeature() },
                     { LV2_OPTIONS__options, options.data() },
                     { LV2_BUF_SIZE__boundedBlockLength, nullptr } };

    // features holds pointers into featureStore, which is not resized afterwards. The trailing
    // null ends the list that instantiate, saveState and restoreState pass on.
    for (auto& f : featureStore)
        features.push_back (&f);

    features.push_back (nullptr);

    instance = lilv_plugin_instantiate (lilvPlugin, sampleRate, features.data());

    if (instance == nullptr)
        fail ("lilv could not instantiate " + pluginUri);

    for (auto& buffer : audioIn)
        buffer.assign ((std::size_t) blockSize, 0.0f);

    for (auto& buffer : audioOut)
        buffer.assign ((std::size_t) blockSize, 0.0f);

    // Atom buffers are held as uint64_t so the sequences sit on the 8-byte alignment atoms need.
    controlIn.assign (sequenceBytes / sizeof (uint64_t), 0);
    controlOut.assign (sequenceBytes / sizeof (uint64_t), 0);

    LilvNode* audio = lilv_new_uri (w.world(), LV2_CORE__AudioPort);
    LilvNode* control = lilv_new_uri (w.world(), LV2_CORE__ControlPort);
    LilvNode* atom = lilv_new_uri (w.world(), LV2_ATOM__AtomPort);
    LilvNode* input = lilv_new_uri (w.world(), LV2_CORE__InputPort);

    const auto numPorts = lilv_plugin_get_num_ports (lilvPlugin);
    // Sized for every port and never resized after connecting, so the pointers given to the
    // plug-in stay valid and a port index is also the vector index.
    controlValues.assign (numPorts, 0.0f);
    int audioInputs = 0, audioOutputs = 0;

    for (uint32_t index = 0; index < numPorts; ++index)
    {
        const LilvPort* port = lilv_plugin_get_port_by_index (lilvPlugin, index);
        const bool isInput = lilv_port_is_a (lilvPlugin, port, input);

        if (lilv_port_is_a (lilvPlugin, port, audio))
        {
            auto& side = isInput ? audioIn : audioOut;
            auto& count = isInput ? audioInputs : audioOutputs;

            if (count >= 2)
                fail ("more than two audio ports each way");

            lilv_instance_connect_port (instance, index, side[count++].data());
        }
        else if (lilv_port_is_a (lilvPlugin, port, atom))
        {
            lilv_instance_connect_port (instance, index, isInput ? controlIn.data() : controlOut.data());
        }
        else if (lilv_port_is_a (lilvPlugin, port, control))
        {
            LilvNode* defaultValue = nullptr;
            // The port's default from its description, or 0 where it declares none.
            lilv_port_get_range (lilvPlugin, port, &defaultValue, nullptr, nullptr);
            controlValues[index] = defaultValue != nullptr ? lilv_node_as_float (defaultValue) : 0.0f;
            lilv_node_free (defaultValue);

            // Only input controls can be set or saved by symbol; output controls are still
            // connected, so the plug-in has somewhere to write.
            if (isInput)
                controlIndex[lilv_node_as_string (lilv_port_get_symbol (lilvPlugin, port))] = index;

            lilv_instance_connect_port (instance, index, &controlValues[index]);
        }
    }

    lilv_node_free (audio);
    lilv_node_free (control);
    lilv_node_free (atom);
    lilv_node_free (input);

    // Exactly two audio ports each way are required once every port is seen.
    if (audioInputs != 2 || audioOutputs != 2)
        fail ("the plug-in is not stereo in and out");

    // The first block starts with an empty control sequence.
    resetControlInput();

    if (activation == Activation::now)
        activate();
}

Instance::~Instance()
{
    if (instance != nullptr)
    {
        // A deactivate precedes freeing whenever the instance is still active.
        if (active)
            deactivate();

        lilv_instance_free (instance);
    }
}

void Instance::activate()
{
    if (active)
        fail ("activated twice in a row");

    lilv_instance_activate (instance);
    active = true;
}

void Instance::deactivate()
{
    if (! active)
        fail ("deactivated while inactive");

    lilv_instance_deactivate (instance);
    active = false;
}

void Instance::setControlPort (const std::string& symbol, float value)
{
    const auto it = controlIndex.find (symbol);

    if (it == controlIndex.end())
        fail ("no control input port " + symbol);

    // The port is connected to this slot, so the value takes effect on the next run.
    controlValues[it->second] = value;
}

void Instance::resetControlInput()
{
    // An empty sequence holds only its body header, unit and pad (8 bytes), with no events after
    // it. A unit of 0 means event times are in frames.
    auto* sequence = reinterpret_cast<LV2_Atom_Sequence*> (controlIn.data());
    sequence->atom.type = World::get().map (LV2_ATOM__Sequence);
    sequence->atom.size = sizeof (LV2_Atom_Sequence_Body);
    sequence->body.unit = 0;
    sequence->body.pad = 0;
}

namespace
{
// Appends one object event at frame 0 to the control input sequence.
template <typename WriteBody>
void appendObject (std::vector<uint64_t>& buffer, LV2_URID otype, WriteBody&& writeBody)
{
    auto& w = World::get();
    LV2_Atom_Forge forge;
    lv2_atom_forge_init (&forge, w.mapFeature());

    auto* sequence = reinterpret_cast<LV2_Atom_Sequence*> (buffer.data());
    // used is the sequence's total length including its atom header. For an empty sequence that is
    // 8 + 8 = 16, so the event is forged at byte 16 with 65536 - 16 bytes of room.
    const uint32_t used = (uint32_t) sizeof (LV2_Atom) + sequence->atom.size;
    auto* end = reinterpret_cast<uint8_t*> (buffer.data()) + lv2_atom_pad_size (used);
    const auto room = (uint32_t) (buffer.size() * sizeof (uint64_t)) - lv2_atom_pad_size (used);

    // The event is forged into the free space, then counted into the sequence.
    lv2_atom_forge_set_buffer (&forge, end, room);
    lv2_atom_forge_frame_time (&forge, 0);
    LV2_Atom_Forge_Frame frame;
    lv2_atom_forge_object (&forge, &frame, 0, otype);
    writeBody (forge);
    lv2_atom_forge_pop (&forge, &frame);

    // A forge that wrote nothing, or claims more than the room, throws instead of counting a
    // broken event.
    if (forge.offset == 0 || forge.offset > room)
        fail ("the control input sequence is full");

    // The new size runs from the body start to the event's end. From empty, that is 16 + offset -
    // 8.
    sequence->atom.size = (uint32_t) (lv2_atom_pad_size (used) + forge.offset - sizeof (LV2_Atom));
}
}

void Instance::patchSet (const std::string& property, float value)
{
    auto& w = World::get();
    // A patch:Set carrying the parameter's URID under patch:property and a float under
    // patch:value.
    appendObject (controlIn, w.map (LV2_PATCH__Set), [&] (LV2_Atom_Forge& forge)
    {
        lv2_atom_forge_key (&forge, w.map (LV2_PATCH__property));
        lv2_atom_forge_urid (&forge, w.map (property));
        lv2_atom_forge_key (&forge, w.map (LV2_PATCH__value));
        lv2_atom_forge_float (&forge, value);
    });
}

void Instance::patchGet (std::optional<std::string> subject, std::optional<std::string> property)
{
    auto& w = World::get();
    // Either key can be left out; with neither, the message is a bare patch:Get.
    appendObject (controlIn, w.map (LV2_PATCH__Get), [&] (LV2_Atom_Forge& forge)
    {
        if (subject)
        {
            lv2_atom_forge_key (&forge, w.map (LV2_PATCH__subject));
            lv2_atom_forge_urid (&forge, w.map (*subject));
        }

        if (property)
        {
            lv2_atom_forge_key (&forge, w.map (LV2_PATCH__property));
            lv2_atom_forge_urid (&forge, w.map (*property));
        }
    });
}

void Instance::runBlock (int numFrames)
{
    if (! active)
        fail ("run while inactive");

    // The notify port's capacity goes in its atom's size, as LV2 asks of a host.
    auto* out = reinterpret_cast<LV2_Atom_Sequence*> (controlOut.data());
    // Before the run the notify buffer holds a Chunk whose size is its capacity. The plug-in
    // writes a Sequence over it, which readNotifications checks for.
    out->atom.type = World::get().map (LV2_ATOM__Chunk);
    out->atom.size = (uint32_t) (controlOut.size() * sizeof (uint64_t) - sizeof (LV2_Atom));

    lilv_instance_run (instance, (uint32_t) numFrames);

    readNotifications();
    // Emptying the input after each run keeps queued messages from being sent again in later
    // blocks.
    resetControlInput();
}

void Instance::readNotifications()
{
    auto& w = World::get();
    const auto* out = reinterpret_cast<const LV2_Atom_Sequence*> (controlOut.data());

    // A buffer still typed as a Chunk means the plug-in wrote nothing, so nothing is read.
    if (out->atom.type != w.map (LV2_ATOM__Sequence))
        return;

    LV2_ATOM_SEQUENCE_FOREACH (out, event)
    {
        if (event->body.type != w.map (LV2_ATOM__Object))
            continue;

        const auto* object = reinterpret_cast<const LV2_Atom_Object*> (&event->body);

        if (object->body.otype != w.map (LV2_PATCH__Set))
            continue;

        const LV2_Atom* property = nullptr;
        const LV2_Atom* value = nullptr;
        // The lookup takes key and pointer pairs ended by 0, and leaves a pointer null when its
        // key is absent.
        lv2_atom_object_get (object, w.map (LV2_PATCH__property), &property, w.map (LV2_PATCH__value), &value, 0);

        if (property == nullptr || property->type != w.map (LV2_ATOM__URID) || value == nullptr || value->type != w.map (LV2_ATOM__Float))
            fail ("the plug-in sent a patch:Set without a URID property and a float value");

        // The property URID is turned back into its URI text through this process's map.
        notified.push_back ({ w.unmap (reinterpret_cast<const LV2_Atom_URID*> (property)->body),
                              reinterpret_cast<const LV2_Atom_Float*> (value)->body });
    }
}

std::vector<std::vector<float>> Instance::process (const std::vector<float>& left, const std::vector<float>& right)
{
    // Only the shorter input's length is processed, so extra samples on one side are dropped.
    const auto total = std::min (left.size(), right.size());
    std::vector<std::vector<float>> result (2, std::vector<float> (total));

    for (std::size_t start = 0; start < total; start += (std::size_t) maxBlock)
    {
        // The last block may be shorter: 1000 samples with a maxBlock of 512 run as 512 and then
        // 488.
        const auto n = (int) std::min<std::size_t> ((std::size_t) maxBlock, total - start);
        std::copy_n (left.begin() + (long) start, n, audioIn[0].begin());
        std::copy_n (right.begin() + (long) start, n, audioIn[1].begin());
        runBlock (n);
        std::copy_n (audioOut[0].begin(), n, result[0].begin() + (long) start);
        std::copy_n (audioOut[1].begin(), n, result[1].begin() + (long) start);
    }

    return result;
}

std::vector<Notified> Instance::takeNotified()
{
    // Hands over the collected list and leaves it empty for the next call.
    return std::exchange (notified, {});
}

std::string Instance::saveState()
{
    auto& w = World::get();
    // lilv asks for each port's value by symbol. Input controls answer from controlValues as
    // floats; any other port gives nullptr and is left out of the state.
    const auto getPortValue = [] (const char* symbol, void* self, uint32_t* size, uint32_t* type) -> const void*
    {
        auto& host = *static_cast<Instance*> (self);
        const auto it = host.controlIndex.find (symbol);

        if (it == host.controlIndex.end())
            return nullptr;

        *size = sizeof (float);
        *type = World::get().map (LV2_ATOM__Float);
        return &host.controlValues[it->second];
    };

    // The instance's own features go with the save, so the plug-in's save sees the same map and
    // options it was created with.
    LilvState* state = lilv_state_new_from_instance (lilvPlugin, instance, w.mapFeature(), nullptr, nullptr, nullptr, nullptr,
                                                     getPortValue, this, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, features.data());

    if (state == nullptr)
        fail ("lilv could not save the plug-in's state");

    char* text = lilv_state_to_string (w.world(), w.mapFeature(), w.unmapFeature(), state, "urn:velmora:test-state", nullptr);
    // A null text from lilv becomes an empty string.
    std::string turtle = text != nullptr ? text : "";
    lilv_free (text);
    lilv_state_free (state);
    return turtle;
}

void Instance::restoreState (const std::string& turtle)
{
    auto& w = World::get();
    LilvState* state = lilv_state_new_from_string (w.world(), w.mapFeature(), turtle.c_str());

    if (state == nullptr)
        fail ("lilv could not read a saved state");

    // Only float values for known input controls are written back, and they reach the plug-in at
    // its next run. Any other port value is ignored.
    const auto setPortValue = [] (const char* symbol, void* self, const void* value, uint32_t size, uint32_t type)
    {
        auto& host = *static_cast<Instance*> (self);
        const auto it = host.controlIndex.find (symbol);

        if (it != host.controlIndex.end() && size == sizeof (float) && type == World::get().map (LV2_ATOM__Float))
            std::memcpy (&host.controlValues[it->second], value, sizeof (float));
    };

    lilv_state_restore (state, instance, setPortValue, this, 0, features.data());
    lilv_state_free (state);
}

LV2_State_Status Instance::restoreProperty (const std::string& key, const void* value, std::size_t size, const std::string& type)
{
    const auto* stateInterface = static_cast<const LV2_State_Interface*> (lilv_instance_get_extension_data (instance, LV2_STATE__interface));

    if (stateInterface == nullptr || stateInterface->restore == nullptr)
        fail ("the plug-in has no state interface");

    struct Property
    {
        LV2_URID key, type;
        const void* value;
        std::size_t size;
    };

    auto& w = World::get();
    Property property { w.map (key), w.map (type), value, size };

    // Answers only for the one key given, with that value, size and type. Every other key gets
    // nullptr, which the plug-in sees as a property not in the state.
    const auto retrieve = [] (LV2_State_Handle handle, uint32_t wanted, size_t* sizeOut, uint32_t* typeOut, uint32_t* flagsOut) -> const void*
    {
        const auto& p = *static_cast<const Property*> (handle);

        if (wanted != p.key)
            return nullptr;

        *sizeOut = p.size;
        *typeOut = p.type;
        *flagsOut = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
        return p.value;
    };

    // The plug-in's restore runs on its own handle with this one-property store, and its status is
    // returned unchanged.
    return stateInterface->restore (lilv_instance_get_handle (instance), retrieve, &property, 0, features.data());
}
}
