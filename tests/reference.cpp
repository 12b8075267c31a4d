#include "reference.h"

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

} // namespace reference
