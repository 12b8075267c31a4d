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

// Runs a "Buscar" (count, then the first match) and every following
// "Siguiente" both with the program's scan on fichero and with the plain
// reading on ref, each from the start of its stream, up to the end and one
// step past it. Returns the first difference in count, match, file position
// or record, or an empty string. onMatch runs at each match the two share.
std::string firstDifference(FILE* ref, const char* key,
                            const std::function<void()>& onMatch = {});

} // namespace reference

#endif
