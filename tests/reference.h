// A plain, line-by-line reading of the record file: fgets() into a buffer of
// the program's size, split at the first eight colons, substring test on the
// town field. The program's block scan must give exactly what this gives.
#ifndef TESVILO_TESTS_REFERENCE_H
#define TESVILO_TESTS_REFERENCE_H

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace reference
{

// The nine fields of a record, as C strings would end them.
using Record = std::vector<std::string>;

// Counts the matching records from the current position to the end.
int64_t count(FILE* f, const char* key);

// Reads to the next matching record; fills its fields on success.
bool next(FILE* f, const char* key, Record* fields);

// The text of a field as the program must show it: UTF-8 decoded by the
// Unicode standard's table of well-formed sequences, each byte that is not
// part of one giving U+FFFD. Written without GLib or the toolkit, to check
// them.
std::u32string decode(const char* bytes);

// Runs fn once for each of the scan's vector targets that this processor can
// run (the portable one included), with that target chosen, and then goes
// back to the best one. fn receives the target's name.
void forEachTarget(const std::function<void(const char* target)>& fn);

// What a plain reading gives for one key: the count of a "Buscar", then
// each following step up to the one that finds nothing.
struct Step
{
    bool found = false;
    Record fields;
    long position = 0;
    bool atEnd = false;
};

struct Walk
{
    int64_t count = 0;
    std::vector<Step> steps;
};

// Walks ref from its start with the plain reading.
Walk walk(FILE* ref, const char* key);

// What onMatch receives: the line of the record found, split, with the
// offsets of its fields 1..8.
using OnMatch = std::function<void(const char* line, const int32_t* parts)>;

// Runs a "Buscar" (count, then the first match) and every following
// "Siguiente" with the program's scan on f, from its start, up to the end
// and one step past it, against what the plain reading gave. Returns the
// first difference in count, match, file position, end-of-file state or
// record, or an empty string. onMatch runs at each match the two share.
std::string firstDifference(FILE* f, const Walk& expected, const char* key,
                            const OnMatch& onMatch = {});

// An input of the fuzzer's form: a key (up to its first newline) and a
// record file (the rest).
struct Input
{
    std::string key; // cut to the 99 bytes the search key's buffer holds
    std::string records;
};

// False for an input whose key is over 150 bytes, which is passed by.
bool splitInput(const uint8_t* data, size_t size, Input* in);

// firstDifference() on the input's record file for its key, with each
// vector target this processor runs. The difference names the target.
std::string differenceOnAnyTarget(const Input& in, const OnMatch& onMatch = {});

} // namespace reference

#endif
