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

namespace
{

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
    reference::Input in;
    if ( !reference::splitInput(data, size, &in) )
        return 0;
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
    const std::string difference = reference::differenceOnAnyTarget(in, shown);
    if ( !difference.empty() )
    {
        std::fprintf(stderr, "fuzz_records: %s, against the line-by-line reading\n",
                     difference.c_str());
        std::abort();
    }
    (void)tesvilo::mayusculas(wxString::FromUTF8(in.key.c_str()));
    return 0;
}
