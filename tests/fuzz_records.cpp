// libFuzzer target: the input is a key (up to its first newline) and a
// record file (the rest). It runs the program's own scan, split and display
// texts over it with each vector target the processor can run, and checks
// every count, record, file position and end-of-file state against the
// plain line-by-line reading, and every text shown against a strict decoder.
#include "reference.h"
#include "registros.h"
#include "textos.h"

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
    std::fprintf(stderr, "fuzz_records: %s differ from a strict decoding of \"%s\"\n", what, bytes);
    std::abort();
}

// A field is shown as a strict decoder reads it, each stray byte as U+FFFD.
void shownAsDecoded(const char* bytes)
{
    if ( utf32(tesvilo::mostrable(bytes)) != reference::decode(bytes) )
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
    // a key is a C string cut to 99 bytes, as the search key's buffer holds it
    char key[100] = {};
    std::memcpy(key, text, std::min<size_t>(keyLen, sizeof key - 1));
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
    const reference::Walk expected = reference::walk(ref, key);
    std::fclose(ref);
    reference::forEachTarget([&](const char* target) {
        FILE* f = openCopy(fd);
        const auto shown = [](const char* line, const int32_t* parts) {
            for ( int k = 0; k < 9; ++k )
                shownAsDecoded(tesvilo::campo(line, parts, k));
            // the coordinates turn ',' into '.', which keeps the text valid
            char lat[256], lon[256];
            std::strcpy(lat, tesvilo::campo(line, parts, 3));
            std::strcpy(lon, tesvilo::campo(line, parts, 4));
            for ( char* field : { lat, lon } )
                for ( char* p = field; *p; ++p )
                    if ( *p == ',' )
                        *p = '.';
            const wxString coords = tesvilo::coordenadas(tesvilo::campo(line, parts, 3),
                                                         tesvilo::campo(line, parts, 4), ";");
            if ( utf32(coords) != reference::decode(lat) + U";" + reference::decode(lon) )
                fail("the coordinates", lat);
        };
        const std::string difference = reference::firstDifference(f, expected, key, shown);
        if ( !difference.empty() )
        {
            std::fprintf(stderr,
                         "fuzz_records: %s with the %s target, against the line-by-line"
                         " reading\n",
                         difference.c_str(), target);
            std::abort();
        }
        std::fclose(f);
    });
    (void)tesvilo::mayusculas(wxString::FromUTF8(key));

    close(fd);
    return 0;
}
