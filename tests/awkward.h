// Record files no one would write on purpose, shared by the window tests
// and the differential test of the scan.
#ifndef TESVILO_TESTS_AWKWARD_H
#define TESVILO_TESTS_AWKWARD_H

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// A record file no one would write on purpose, what "Buscar" with a key
// makes of it, and the record it shows.
struct BadInput
{
    const char* name;
    std::function<std::string()> bytes;
    std::wstring typed;
    std::wstring count; // shown after "Buscar"
    std::string town;   // shown after "Buscar"; "-" for none
    // the community then shown, where the case is about where a piece starts
    const char* community = nullptr;
};

const std::vector<BadInput>& badInputs();

// Names a case in a test's output.
inline void PrintTo(const BadInput& c, std::ostream* os)
{
    *os << c.name;
}

// The awkward record files of the bad-input table that are small enough to
// walk record by record: (name, bytes).
std::vector<std::pair<std::string, std::string>> awkwardRecordFiles();

#endif
