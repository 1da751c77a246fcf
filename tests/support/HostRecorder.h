#pragma once

// A host's view of a processor's parameters, for tests that check what a host
// is told: the controls' tests on the processor itself, the host tests on an
// instance loaded through JUCE's hosting. Needs only JUCE's processors.

#include <juce_audio_processors/juce_audio_processors.h>

#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport
{
//==============================================================================
// What a host sees of a processor's parameters (all of them, or one): gesture
// begins, value changes and gesture ends, in order, with the thread each
// arrived on. Callbacks may come from any thread.
class HostRecorder : public juce::AudioProcessorListener
{
public:
    enum class Kind { begin, change, end };

    struct Event
    {
        Kind kind;
        int index;
        float value; // normalised, for changes
        bool onMessageThread;
    };

    static constexpr int anyParameter = -1;

    // `onlyParameter`: the index of the one parameter recorded, or anyParameter.
    explicit HostRecorder (juce::AudioProcessor& p, int onlyParameter = anyParameter)
        : processor (p), only (onlyParameter)
    {
        processor.addListener (this);
    }

    ~HostRecorder() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override { add ({ Kind::change, index, value, isMessageThread() }); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { add ({ Kind::begin, index, 0.0f, isMessageThread() }); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { add ({ Kind::end, index, 0.0f, isMessageThread() }); }

    void clear()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        all.clear();
    }

    std::vector<Event> events() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return all;
    }

    int count (Kind kind) const
    {
        int n = 0;
        for (const auto& e : events())
            n += e.kind == kind ? 1 : 0;
        return n;
    }

    std::vector<float> changes() const
    {
        std::vector<float> values;
        for (const auto& e : events())
            if (e.kind == Kind::change)
                values.push_back (e.value);
        return values;
    }

    // Gestures as a host wants them: one after another, never one inside
    // another, none left open, and every change inside one.
    // With messageThreadOnly, a host's automation from its own threads, which
    // belongs to no gesture, is left out.
    bool wholeGestures (bool messageThreadOnly = false) const
    {
        bool open = false;
        for (const auto& e : events())
        {
            if (messageThreadOnly && ! e.onMessageThread)
                continue;

            // A begin inside a gesture, or a change or an end outside one.
            if (e.kind == Kind::begin ? open : ! open)
                return false;
            if (e.kind != Kind::change)
                open = e.kind == Kind::begin;
        }
        return ! open;
    }

    // Changes that arrived while no gesture was open.
    int changesOutsideGestures() const
    {
        int depth = 0, outside = 0;
        for (const auto& e : events())
        {
            depth += e.kind == Kind::begin ? 1 : (e.kind == Kind::end ? -1 : 0);
            if (e.kind == Kind::change && depth <= 0)
                ++outside;
        }
        return outside;
    }

    // "B C0.5 E" and so on, for failure messages and sequence checks.
    std::string describe() const
    {
        std::ostringstream s;
        for (const auto& e : events())
        {
            if (s.tellp() > 0)
                s << ' ';
            if (e.kind == Kind::begin)
                s << 'B';
            else if (e.kind == Kind::end)
                s << 'E';
            else
                s << 'C' << e.value;
        }
        return s.str();
    }

private:
    static bool isMessageThread() { return juce::MessageManager::getInstance()->isThisTheMessageThread(); }

    void add (Event e)
    {
        if (only != anyParameter && e.index != only)
            return;

        const std::lock_guard<std::mutex> lock (mutex);
        all.push_back (e);
    }

    juce::AudioProcessor& processor;
    const int only;
    mutable std::mutex mutex;
    std::vector<Event> all;
};
}
