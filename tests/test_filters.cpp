// The key's filter where it chooses its bytes from the lines it reads: in a
// sorted file of towns that all begin alike, the byte that told the last
// place let through in vain from the key becomes the filter's other byte.
// Each key must still be found wherever it lies, by every vector target, as
// the plain reading finds it.
#include "support.h"

#include <cstdio>
#include <string>

namespace
{

// A count and the walk of every following step, against the plain reading,
// for a key that the file holds.
void agree(const std::string& path, const std::string& key)
{
    EXPECT_GT(compareTargets(path, key), 0) << key;
}

// "C:P:PUEBLO 0:..." to "C:P:PUEBLO <towns - 1>:...": every line meets the
// key's first byte, and one in ten its last digit; some lines also hold the
// key outside the town, where it does not count.
std::string sortedTowns(long towns)
{
    std::string bytes;
    char line[128];
    for ( long i = 0; i < towns; ++i )
    {
        std::snprintf(line, sizeof line, "C:P:PUEBLO %ld:1:2:3:4:%s:6\n", i,
                      i % 997 == 0 ? "PUEBLO 19999" : "5");
        bytes += line;
    }
    return bytes;
}

TEST(LearningFilter, FindsKeysOfCommonBytesInSortedTowns)
{
    ScratchDir dir;
    // over the scan's blocks of 256 KiB: the second pass and the steps
    // choose anew in each, the count too after each stop
    dir.write("pueblos.txt", sortedTowns(40000));
    const std::string path = dir.path() + "/pueblos.txt";
    // keys that part from the lines before them at their first digit, at a
    // later one, at their last; one at the file's last line; one that is
    // also outside the town; short ones
    for ( const char* key : { "PUEBLO 39999", "PUEBLO 3099", "PUEBLO 2999", "PUEBLO 30000",
                              "PUEBLO 39990", "PUEBLO 19999", "EBLO 3", "PUEBLO 123" } )
        agree(path, key);
}

TEST(LearningFilter, FindsKeysWhoseLinesPartFromThemEarly)
{
    // towns that part from the key at its second byte, then at its third,
    // each for a stretch of the file
    ScratchDir dir;
    std::string bytes;
    for ( const char* head : { "PA", "PUA", "PUE", "PUEB" } )
        for ( int i = 0; i < 5000; ++i )
            bytes += "C:P:" + std::string(head) + "LO " + std::to_string(i) + ":1:2:3:4:5:6\n";
    bytes += "C:P:PUEBLO 4999:1:2:3:4:5:6\n";
    dir.write("partes.txt", bytes);
    for ( const char* key : { "PUEBLO 4999", "PUELO 4999", "PUALO 1", "PALO 4999" } )
        agree(dir.path() + "/partes.txt", key);
}

} // anonymous namespace
