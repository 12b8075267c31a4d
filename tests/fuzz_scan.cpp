// The fuzzer's check of the scan alone, without the texts shown: an input is
// a key (up to its first newline) and a record file (the rest), and every
// count, record, file position and end-of-file state of each vector target
// the processor runs must be the plain line-by-line reading's. It needs
// nothing of the toolkit, so that it builds for another architecture and
// runs under an emulator of it.
#include "reference.h"

#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool told = [] {
        // what the emulated processor runs, for the caller to check
        std::printf("targets:");
        reference::forEachTarget([](const char* target) { std::printf(" %s", target); });
        std::printf("\n");
        std::fflush(stdout);
        return true;
    }();
    (void)told;
    reference::Input in;
    if ( !reference::splitInput(data, size, &in) )
        return 0;
    const std::string difference = reference::differenceOnAnyTarget(in);
    if ( !difference.empty() )
    {
        std::fprintf(stderr, "fuzz_scan: %s, against the line-by-line reading\n",
                     difference.c_str());
        std::abort();
    }
    return 0;
}
