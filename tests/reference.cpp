/*
 * Reads a record file piece by piece with fgets() and holds the program's scan to the result.
 * walk() records the expected count and steps for a key, firstDifference() replays that key
 * through tesvilo::lector and stops at the first disagreement, and differenceOnAnyTarget() repeats
 * the replay for the vector targets over one in-memory file. File position and end-of-file state
 * are compared too, so the two readings must not share a stream. decode() stands apart, as a
 * strict UTF-8 reading to compare shown text with.
 */
#include "reference.h"

#include "lector.h"
#include "registros.h"

// the build defines the same set of targets as the scan is compiled for
#include <hwy/targets.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace reference
{

namespace
{

// A stream of its own on the file, with its own position.
FILE* openCopy(int fd)
{
    // Opening the /proc entry makes a new open file with its own offset, starting at 0. A dup() of
    // fd would share the offset, which differenceOnAnyTarget() has left at the end by writing.
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    FILE* f = std::fopen(path.c_str(), "r");
    if ( !f )
        std::abort();
    return f;
}

// Returns the fields when the line is a record.
bool splitLine(char* line, Record* fields)
{
    // The line is cut in place, each of the first eight colons becoming the NUL that ends a field.
    // Field 8 keeps the rest, further colons and newline included: "C:P:MADRID:1:2:3:4:5:6\n" ends
    // in "6\n". Because n comes from strlen(), colons after a NUL byte do not count.
    char* starts[9] = { line };
    int found = 0;
    const size_t n = std::strlen(line);
    for ( size_t p = 0; p < n && found < 8; ++p )
    {
        if ( line[p] == ':' )
        {
            line[p] = '\0';
            starts[++found] = line + p + 1;
        }
    }
    if ( found < 8 )
        return false;
    fields->assign(starts, starts + 9);
    return true;
}

bool matches(FILE* f, const char* key, Record* fields)
{
    char line[256];
    // A limit of 200 reads at most 199 bytes, so a 250-byte line arrives as pieces of 199 and 51
    // bytes, each judged as a record of its own.
    while ( std::fgets(line, 200, f) )
    {
        // An empty key matches each record, since strstr() finds it at once. Records that do not
        // match overwrite fields as well, so their content means something only when this returns
        // true.
        if ( splitLine(line, fields) && std::strstr((*fields)[2].c_str(), key) )
            return true;
    }
    return false;
}

} // anonymous namespace

int64_t count(FILE* f, const char* key)
{
    int64_t n = 0;
    Record fields;
    while ( matches(f, key, &fields) )
        ++n;
    return n;
}

bool next(FILE* f, const char* key, Record* fields)
{
    return matches(f, key, fields);
}

Walk walk(FILE* ref, const char* key)
{
    Walk w;
    std::rewind(ref);
    w.count = count(ref, key);
    std::rewind(ref);
    for ( ;; )
    {
        Step step;
        step.found = next(ref, key, &step.fields);
        // Position and end-of-file state are taken before the next read moves them. The step that
        // finds nothing is kept too, so steps has at least one entry.
        step.position = std::ftell(ref);
        step.atEnd = std::feof(ref);
        w.steps.push_back(step);
        if ( !step.found )
            break;
    }
    return w;
}

std::string firstDifference(FILE* f, const Walk& expected, const char* key, const OnMatch& onMatch)
{
    std::rewind(f);
    const tesvilo::lector::Cuenta cuenta = tesvilo::lector::contar(f, key);
    if ( cuenta.error )
        return "a read error in the count";
    const int64_t got = cuenta.registros;
    if ( got != expected.count )
        return "count " + std::to_string(got) + " instead of " + std::to_string(expected.count);
    std::rewind(f);

    char line[256] = {};
    int32_t parts[10] = {};
    for ( size_t i = 0; i < expected.steps.size(); ++i )
    {
        const Step& want = expected.steps[i];
        const std::string at = "step " + std::to_string(i) + ": ";
        const tesvilo::lector::Avance step = tesvilo::lector::avanzar(f, key);
        if ( step.parada == tesvilo::lector::Parada::error )
            return at + "a read error";
        const std::string& piece = step.pieza;
        const bool found = step.parada == tesvilo::lector::Parada::registro;
        if ( found != want.found )
            return at + (want.found ? "no match" : "a match too many");
        if ( std::ftell(f) != want.position )
            return at + "file position " + std::to_string(std::ftell(f)) + " instead of "
                   + std::to_string(want.position);
        if ( bool(std::feof(f)) != want.atEnd )
            return at + (want.atEnd ? "not at the end of the file" : "at the end of the file");
        // The last expected step has no record to compare, but its position and end-of-file state
        // have been checked by now.
        if ( !want.found )
            break;
        if ( piece.size() > size_t(tesvilo::TROZO) )
            return at + "a piece of " + std::to_string(piece.size()) + " bytes";
        std::memcpy(line, piece.c_str(), piece.size() + 1);
        if ( !tesvilo::partir(line, parts) )
            return at + "the piece found is no record";
        for ( int k = 0; k < 9; ++k )
        {
            const char* field = tesvilo::campo(line, parts, k);
            if ( want.fields[k] != field )
                return at + "field " + std::to_string(k) + " \"" + field + "\" instead of \""
                       + want.fields[k] + "\"";
        }
        if ( onMatch )
            onMatch(line, parts);
    }
    // at the end it stays at the end
    if ( tesvilo::lector::avanzar(f, key).parada != tesvilo::lector::Parada::finFichero )
        return "a step after the end that does not end";
    return std::string();
}

std::u32string decode(const char* bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    std::u32string out;
    while ( *p )
    {
        // the second byte's range depends on the first (overlong forms,
        // surrogates and code points past U+10FFFF are not well formed)
        const unsigned c = p[0];
        int n = 0;
        unsigned lo = 0x80, hi = 0xBF;
        if ( c < 0x80 )
            n = 1;
        else if ( c >= 0xC2 && c <= 0xDF )
            n = 2;
        else if ( c == 0xE0 )
            n = 3, lo = 0xA0;
        else if ( c == 0xED )
            n = 3, hi = 0x9F;
        else if ( c >= 0xE1 && c <= 0xEF )
            n = 3;
        else if ( c == 0xF0 )
            n = 4, lo = 0x90;
        else if ( c == 0xF4 )
            n = 4, hi = 0x8F;
        else if ( c >= 0xF1 && c <= 0xF3 )
            n = 4;
        bool ok = n > 0;
        for ( int i = 1; ok && i < n; ++i )
        {
            // a NUL ends the string and fails every test here
            const unsigned b = p[i];
            ok = i == 1 ? (b >= lo && b <= hi) : (b >= 0x80 && b <= 0xBF);
        }
        if ( !ok )
        {
            // One byte is given up, not the whole sequence, and the next is tried as a new start:
            // E2 82 41 gives U+FFFD, U+FFFD, 'A'.
            out += U'\uFFFD';
            ++p;
            continue;
        }
        // The shift leaves the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07
        // for four. For C3 91, 0xC3 & 0x1F is 3, and (3 << 6) | 0x11 is U+00D1.
        char32_t cp = n == 1 ? c : c & (0x7F >> n);
        for ( int i = 1; i < n; ++i )
            cp = (cp << 6) | (p[i] & 0x3F);
        out += cp;
        p += n;
    }
    return out;
}

void forEachTarget(const std::function<void(const char* target)>& fn)
{
    // Zero lifts an earlier restriction, so that the list below is the processor's full one. The
    // list is built once, before the loop starts narrowing the choice.
    hwy::SetSupportedTargetsForTest(0);
    for ( const int64_t target : hwy::SupportedAndGeneratedTargets() )
    {
        hwy::SetSupportedTargetsForTest(target);
        fn(hwy::TargetName(target));
    }
    hwy::SetSupportedTargetsForTest(0);
}

bool splitInput(const uint8_t* data, size_t size, Input* in)
{
    const auto* text = reinterpret_cast<const char*>(data);
    const char* nl = static_cast<const char*>(std::memchr(text, '\n', size));
    const size_t keyLen = nl ? size_t(nl - text) : size;
    // The limit applies to the raw key, before the cuts at 99 bytes and at a NUL. A refused input
    // leaves *in untouched.
    if ( keyLen > 150 )
        return false;
    // a C string: up to its first NUL byte
    in->key.assign(text, std::min<size_t>(keyLen, 99));
    in->key.resize(std::strlen(in->key.c_str()));
    const char* records = nl ? nl + 1 : text + size;
    in->records.assign(records, size - size_t(records - text));
    return true;
}

std::string differenceOnAnyTarget(const Input& in, const OnMatch& onMatch)
{
    const int fd = memfd_create("tesvilo0.txt", 0);
    if ( fd < 0 || write(fd, in.records.data(), in.records.size()) != ssize_t(in.records.size()) )
        std::abort();
    FILE* ref = openCopy(fd);
    const Walk expected = walk(ref, in.key.c_str());
    std::fclose(ref);
    std::string difference;
    forEachTarget([&](const char* target) {
        // The loop over targets cannot be left early, so those after the first difference do
        // nothing, and the first one is kept.
        if ( !difference.empty() )
            return;
        FILE* f = openCopy(fd);
        difference = firstDifference(f, expected, in.key.c_str(), onMatch);
        if ( !difference.empty() )
            difference += std::string(" with the ") + target + " target";
        std::fclose(f);
    });
    // fd has to stay open until here, because openCopy() reaches the file through it.
    close(fd);
    return difference;
}

} // namespace reference
