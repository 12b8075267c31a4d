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

// A stream of its own on the file, with its own position.
FILE* openCopy(int fd)
{
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    FILE* f = std::fopen(path.c_str(), "r");
    if ( !f )
        std::abort();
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
    const std::string difference = reference::firstDifference(ref, mypoblacion, [] {
        for ( int k = 0; k < 9; ++k )
            (void)fieldText(recordField(k));
        (void)coordText(",");
    });
    if ( !difference.empty() )
    {
        std::fprintf(stderr, "fuzz_records: %s, against the line-by-line reading\n",
                     difference.c_str());
        std::abort();
    }
    (void)upperKey(wxString::FromUTF8(mypoblacion));

    std::fclose(ref);
    recordClose();
    close(fd);
    return 0;
}
