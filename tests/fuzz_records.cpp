// libFuzzer target: the input is a key (up to its first newline) and a
// record file (the rest). It runs the program's own scan, split and display
// texts over it with each vector target the processor can run, and checks
// every count, record, file position and end-of-file state against the
// plain line-by-line reading, and every text shown against a strict decoder.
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

std::u32string utf32(const wxString& s)
{
    const std::wstring w = s.ToStdWstring();
    return std::u32string(w.begin(), w.end());
}

[[noreturn]] void fail(const char* what, const char* bytes)
{
    std::fprintf(stderr, "fuzz_records: %s differ from a strict decoding of \"%s\"\n", what,
                 bytes);
    std::abort();
}

// A field is shown as a strict decoder reads it, each stray byte as U+FFFD.
void shownAsDecoded(const char* bytes)
{
    if ( utf32(texto(bytes)) != reference::decode(bytes) )
        fail("the text shown", bytes);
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
    const reference::Walk expected = reference::walk(ref, mypoblacion);
    std::fclose(ref);
    reference::forEachTarget([&](const char* target) {
        fichero = openCopy(fd);
        const std::string difference = reference::firstDifference(expected, mypoblacion, [] {
            for ( int k = 0; k < 9; ++k )
                shownAsDecoded(campo(k));
            // the coordinates turn ',' into '.', which keeps the text valid
            char lat[256], lon[256];
            std::strcpy(lat, campo(3));
            std::strcpy(lon, campo(4));
            for ( char* f : { lat, lon } )
                for ( char* p = f; *p; ++p )
                    if ( *p == ',' )
                        *p = '.';
            const wxString coords = coordenadas(";");
            if ( utf32(coords) != reference::decode(lat) + U";" + reference::decode(lon) )
                fail("the coordinates", lat);
        });
        if ( !difference.empty() )
        {
            std::fprintf(stderr, "fuzz_records: %s with the %s target, against the line-by-line"
                                 " reading\n", difference.c_str(), target);
            std::abort();
        }
        cerrar();
    });
    (void)mayusculas(wxString::FromUTF8(mypoblacion));

    close(fd);
    return 0;
}
