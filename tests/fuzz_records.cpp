// libFuzzer target: the input is a key (up to its first newline) and a
// record file (the rest). It runs the program's own scan, split and display
// texts over it, and checks every count, record and file position against
// the plain line-by-line reading.
#include "main.h"
#include "reference.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace
{

void check(bool ok, const char* what)
{
    if ( !ok )
    {
        std::fprintf(stderr, "fuzz_records: %s differs from the line-by-line reading\n", what);
        std::abort();
    }
}

// A stream of its own on the file, with its own position.
FILE* openCopy(int fd)
{
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    FILE* f = std::fopen(path.c_str(), "r");
    check(f != nullptr, "opening");
    return f;
}

} // anonymous namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto* text = reinterpret_cast<const char*>(data);
    const char* nl = static_cast<const char*>(std::memchr(text, '\n', size));
    const size_t keyLen = nl ? size_t(nl - text) : size;
    if ( keyLen > 150 )
        return 0;
    // a key is a C string cut to 99 bytes, as mypoblacion holds it
    std::memset(mypoblacion, 0, sizeof mypoblacion);
    std::memcpy(mypoblacion, text, std::min<size_t>(keyLen, sizeof mypoblacion - 1));
    const char* records = nl ? nl + 1 : text + size;
    const size_t recordsLen = size - size_t(records - text);

    const int fd = memfd_create("tesvilo0.txt", 0);
    if ( fd < 0 )
        return 0;
    if ( write(fd, records, recordsLen) != ssize_t(recordsLen) )
    {
        close(fd);
        return 0;
    }

    FILE* ref = openCopy(fd);
    fichero = openCopy(fd);
    recordRewind();
    std::rewind(ref);

    check(scanCount(mypoblacion) == reference::count(ref, mypoblacion), "the count");
    recordRewind();
    std::rewind(ref);
    for ( int step = 0; step < 10000; ++step )
    {
        reference::Record expected;
        const bool want = reference::next(ref, mypoblacion, &expected);
        check(scanNext(mypoblacion) == want, "a match");
        check(std::ftell(fichero) == std::ftell(ref), "the file position");
        if ( !want )
            break;
        for ( int k = 0; k < 9; ++k )
        {
            check(expected[k] == recordField(k), "a field");
            (void)fieldText(recordField(k));
        }
        (void)coordText(",");
    }
    (void)upperKey(wxString::FromUTF8(mypoblacion));

    std::fclose(ref);
    recordClose();
    close(fd);
    return 0;
}
