// The block handler allocates nothing: every allocation of the process is
// counted, on this thread only, around processBlock. A plain build replaces
// the allocation functions with counting ones. The address and thread
// sanitizers bring allocators of their own that a replacement breaks (memory
// from one allocator reaches the other's free), so their builds count through
// the sanitizer's allocation hook instead.

#include <gtest/gtest.h>

#include "DspMeasure.h"
#include "ProcessorRig.h"

#include <cstdlib>
#include <new>

#if defined(VELMORA_SANITIZER_ADDRESS) || defined(VELMORA_SANITIZER_THREAD)
 #define VELMORA_SANITIZER_ALLOCATOR 1
#endif

namespace
{
// Volatile: the compiler takes malloc for a function that reads no memory of
// ours, and would otherwise drop the arming store before an allocation.
thread_local volatile bool armed = false;
thread_local volatile int allocations = 0;

void noteAllocation()
{
    if (armed)
        allocations = allocations + 1;
}

// Counts what the block handler allocates while the guard lives.
struct AllocationCounter
{
    AllocationCounter() { allocations = 0; armed = true; }
    ~AllocationCounter() { armed = false; }
    int count() const { return allocations; }
};
}

#if VELMORA_SANITIZER_ALLOCATOR
// The sanitizer calls this after every allocation it makes for the program
// (malloc, calloc, realloc, every operator new).
extern "C" void __sanitizer_malloc_hook (const volatile void*, size_t);
extern "C" void __sanitizer_malloc_hook (const volatile void*, size_t) { noteAllocation(); }
#else
extern "C"
{
void* __libc_malloc (size_t);
void* __libc_calloc (size_t, size_t);
void* __libc_realloc (void*, size_t);
void __libc_free (void*);

void* malloc (size_t n) { noteAllocation(); return __libc_malloc (n); }
void* calloc (size_t n, size_t size) { noteAllocation(); return __libc_calloc (n, size); }
void* realloc (void* p, size_t n) { noteAllocation(); return __libc_realloc (p, n); }
void free (void* p) { __libc_free (p); }
}

void* operator new (std::size_t n)
{
    noteAllocation();

    if (void* p = __libc_malloc (n == 0 ? 1 : n))
        return p;

    throw std::bad_alloc();
}

void* operator new[] (std::size_t n) { return operator new (n); }
void* operator new (std::size_t n, const std::nothrow_t&) noexcept { noteAllocation(); return __libc_malloc (n == 0 ? 1 : n); }
void* operator new[] (std::size_t n, const std::nothrow_t&) noexcept { noteAllocation(); return __libc_malloc (n == 0 ? 1 : n); }
void operator delete (void* p) noexcept { __libc_free (p); }
void operator delete[] (void* p) noexcept { __libc_free (p); }
void operator delete (void* p, std::size_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, std::size_t) noexcept { __libc_free (p); }
#endif

namespace
{
TEST (ProcessorAllocation, theCounterSeesAllocations)
{
    // Kept in volatile pointers: the compiler may drop an allocation whose
    // memory is never used.
    int* volatile p = nullptr;
    void* volatile m = nullptr;

    {
        AllocationCounter counter;
        p = new int (3);
        m = std::malloc (16);
        EXPECT_EQ (counter.count(), 2) << "the counting functions (or the sanitizer's hook) see every allocation";
    }

    delete p;
    std::free (m);
}

struct Scenario
{
    const char* what;
    double sampleRate;
    int blockSize;
    bool mono;
};

// Idle, gliding, static, fading, bypassed by the host, with a play head,
// empty blocks: none of it allocates.
TEST (ProcessorAllocation, blockHandlerAllocatesNothing)
{
    const Scenario scenarios[] = {
        { "stereo, 48 kHz, 512", 48000.0, 512, false }, { "stereo, 44.1 kHz, 1", 44100.0, 1, false },
        { "stereo, 384 kHz, 8192", 384000.0, 8192, false }, { "mono, 8 kHz, 7", 8000.0, 7, true },
    };

    for (const auto& s : scenarios)
    {
        VelmoraProcessor p;

        if (s.mono)
        {
            ASSERT_TRUE (p.setBusesLayout ({ { juce::AudioChannelSet::mono() }, { juce::AudioChannelSet::mono() } }));
        }

        p.prepareToPlay (s.sampleRate, s.blockSize);
        rig::PlayHead head;
        juce::AudioPlayHead::PositionInfo info;
        info.setTimeInSamples (1234);
        head.position = info;
        p.setPlayHead (&head);

        const int channels = s.mono ? 1 : 2;
        juce::AudioBuffer<float> buffer (channels, s.blockSize), empty (channels, 0);
        juce::MidiBuffer midi;
        const auto signal = measure::noise (s.blockSize, 3);
        int total = 0;

        auto block = [&] (bool bypassedByHost)
        {
            for (int ch = 0; ch < channels; ++ch)
                buffer.copyFrom (ch, 0, signal.data(), s.blockSize);

            AllocationCounter counter;

            if (bypassedByHost)
                p.processBlockBypassed (buffer, midi);
            else
                p.processBlock (buffer, midi);

            p.processBlock (empty, midi);
            total += counter.count();
        };

        auto blocks = [&] (int n, bool bypassedByHost = false)
        {
            for (int i = 0; i < n; ++i)
                block (bypassedByHost);
        };

        blocks (4);                                        // idle
        rig::setParameter (p, "voice", 3.0f);
        rig::setParameter (p, "air", -2.0f);
        blocks (4);                                        // gliding
        rig::setParameter (p, "stereo", 1.0f);
        blocks (4);                                        // gliding into mid only
        blocks ((int) (s.sampleRate * 0.05 / s.blockSize) + 2);  // static
        rig::setParameter (p, "bypass", 1.0f);
        blocks (4);                                        // fading out
        rig::setParameter (p, "bypass", 0.0f);
        blocks (4, true);                                  // the host's bypass
        p.setPlayHead (nullptr);
        blocks (2);                                        // no play head

        EXPECT_EQ (total, 0) << s.what;
    }
}
}
