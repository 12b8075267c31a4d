#include "reference.h"

#include "main.h"

#include <cstring>

namespace reference
{

namespace
{

// Returns the fields when the line is a record.
bool splitLine(char* line, Record* fields)
{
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
    while ( std::fgets(line, 200, f) )
    {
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

std::string firstDifference(FILE* ref, const char* key, const std::function<void()>& onMatch)
{
    recordRewind();
    std::rewind(ref);
    const int64_t want = count(ref, key);
    const int64_t got = scanCount(key);
    if ( got != want )
        return "count " + std::to_string(got) + " instead of " + std::to_string(want);
    recordRewind();
    std::rewind(ref);

    for ( int step = 0;; ++step )
    {
        const std::string at = "step " + std::to_string(step) + ": ";
        Record expected;
        const bool found = next(ref, key, &expected);
        if ( scanNext(key) != found )
            return at + (found ? "no match" : "a match too many");
        if ( std::ftell(fichero) != std::ftell(ref) )
            return at + "file position " + std::to_string(std::ftell(fichero)) + " instead of "
                   + std::to_string(std::ftell(ref));
        if ( !found )
            break;
        for ( int k = 0; k < 9; ++k )
            if ( expected[k] != recordField(k) )
                return at + "field " + std::to_string(k) + " \"" + recordField(k)
                       + "\" instead of \"" + expected[k] + "\"";
        if ( onMatch )
            onMatch();
    }
    // at the end both stay at the end
    Record none;
    if ( next(ref, key, &none) || scanNext(key) )
        return "a match after the end";
    return std::string();
}

} // namespace reference
