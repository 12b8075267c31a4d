// The block scan against a plain line-by-line reading, on random record files
// and on the awkward ones, with every vector target the processor can run:
// same counts, same records, same file positions and end-of-file states.
#include "awkward.h"
#include "reference.h"
#include "support.h"

#include <algorithm>
#include <random>

namespace
{

std::string randomFile(std::mt19937& rng, size_t bytes)
{
    // few letters, many separators and line ends, the odd NUL and two-byte
    // letter, so that keys meet field and piece borders often
    // (nullptr stands for a NUL byte)
    static const char* const pieces[] = { "A", "B",  "C", "AB", ":",        ":",
                                          ":", "\n", ",", " ",  "\xC3\x91", nullptr };
    std::uniform_int_distribution<int> pick(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> lineKind(0, 9);
    std::string out;
    while ( out.size() < bytes )
    {
        const int kind = lineKind(rng);
        if ( kind < 6 )
        {
            // a record-like line
            out += "C:P:";
            std::uniform_int_distribution<int> len(0, 8);
            for ( int i = len(rng); i > 0; --i )
                out += pieces[pick(rng) % 4];
            out += ":1,5:-2,5:3:4:5:6\n";
        }
        else
        {
            // noise of any length, up to several pieces of a long line
            std::uniform_int_distribution<int> len(0, kind == 9 ? 1500 : 120);
            for ( int i = len(rng); i > 0; --i )
            {
                const char* p = pieces[pick(rng)];
                if ( p )
                    out += p;
                else
                    out += '\0';
            }
        }
    }
    return out;
}

std::vector<std::string> keysFor(std::mt19937& rng, const std::string& file)
{
    std::vector<std::string> keys = { "",         "A", "AB",  "BA", "ABC", "\xC3",
                                      "\xC3\x91", ":", "A:B", "\n", "ZZZ" };
    std::uniform_int_distribution<size_t> at(0, file.empty() ? 0 : file.size() - 1);
    std::uniform_int_distribution<int> len(1, 6);
    for ( int i = 0; i < 6 && !file.empty(); ++i )
    {
        std::string key = file.substr(at(rng), len(rng));
        key = key.c_str(); // a key ends at a NUL
        keys.push_back(key);
    }
    return keys;
}

// Small files, and files that span several of the scan's blocks: a dozen
// of each small size, two of each large one. Each size a test of its own,
// and each large file too, with a generator of its own, so that they run
// side by side.
struct RandomFiles
{
    size_t size;
    int first, copies;
};

void PrintTo(const RandomFiles& f, std::ostream* os)
{
    *os << f.size << " bytes, copy " << f.first;
}

class RandomRecordFiles : public ::testing::TestWithParam<RandomFiles>
{
};

TEST_P(RandomRecordFiles, AgreeWithThePlainReading)
{
    const RandomFiles& f = GetParam();
    ScratchDir dir;
    for ( int copy = f.first; copy < f.first + f.copies; ++copy )
    {
        std::mt19937 rng(20261222 + static_cast<unsigned>(f.size) * 16
                         + static_cast<unsigned>(copy));
        const std::string bytes = randomFile(rng, f.size);
        const std::string name = "random" + std::to_string(copy) + ".txt";
        dir.write(name, bytes);
        const std::string path = dir.path() + "/" + name;
        SCOPED_TRACE(path);
        for ( const std::string& key : keysFor(rng, bytes) )
            compareTargets(path, key);
    }
}

std::vector<RandomFiles> randomFiles()
{
    std::vector<RandomFiles> all;
    for ( size_t size : { 0, 1, 50, 400, 3000, 20000, 70000 } )
        all.push_back({ size, 0, 12 });
    for ( size_t size : { 300000, 700000, 1200000 } )
        for ( int copy = 0; copy < 2; ++copy )
            all.push_back({ size, copy, 1 });
    return all;
}

INSTANTIATE_TEST_SUITE_P(Differential, RandomRecordFiles, ::testing::ValuesIn(randomFiles()));

TEST(Differential, LongLinesAcrossBlockBorders)
{
    // lines whose pieces straddle the scan's block size at every offset
    ScratchDir dir;
    for ( size_t shift = 0; shift < 400; shift += 37 )
    {
        std::string bytes(256 * 1024 - 500 + shift, 'x');
        for ( size_t i = 100; i < bytes.size(); i += 160 )
            bytes[i] = '\n';
        bytes += "C:P:AB" + std::string(300, 'A') + ":1:2:3:4:5:6\n";
        bytes += "C:P:AB:1:2:3:4:5:" + std::string(1000, 'B') + "C:P:AB:1:2:3:4:5:6\n";
        dir.write("long.txt", bytes);
        SCOPED_TRACE(shift);
        for ( const char* key : { "", "A", "AB", "B" } )
            compareTargets(dir.path() + "/long.txt", key);
    }
}

TEST(Differential, LinesThickWithColons)
{
    // lines dense with colons, around the eight of a record
    ScratchDir dir;
    std::string bytes;
    for ( int i = 0; bytes.size() < 300000; ++i )
        bytes += std::string(i % 23, ':') + (i % 5 ? "X" : "") + "\n";
    // and lines about a piece long whose eighth colon is their last byte
    for ( size_t length = 180; length < 280; ++length )
        bytes += std::string(7, ':') + std::string(length - 9, 'X') + ":\n";
    dir.write("colons.txt", bytes);
    for ( const char* key : { "", ":", "X", ":X" } )
        compareTargets(dir.path() + "/colons.txt", key);
}

TEST(Differential, AwkwardRecordFiles)
{
    ScratchDir dir;
    for ( const auto& [name, bytes] : awkwardRecordFiles() )
    {
        SCOPED_TRACE(name);
        dir.write("awkward.txt", bytes);
        for ( const char* key : { "", "A", "MADRID", "DIZ", "X", "XXXXXXXXXX", "SEGUNDA", "9" } )
            compareTargets(dir.path() + "/awkward.txt", key);
    }
}

// Lines whose fate the scan decides from the masks of the bytes around a
// place of the key, each at every offset from where the scan's 64-byte
// tramos and 256-byte groups start, among ordinary records.
struct MaskCase
{
    const char* name;
    std::string lines;
    std::vector<std::string> keys;
};

void PrintTo(const MaskCase& c, std::ostream* os)
{
    *os << c.name;
}

std::string nul(std::string s)
{
    std::replace(s.begin(), s.end(), '@', '\0');
    return s;
}

std::vector<MaskCase> maskCases()
{
    const std::string piece(199, 'x');
    return {
        { "key_in_every_field",
          "SAN:P:X:1:2:3:4:5:6\nC:SAN:X:1:2:3:4:5:6\nC:P:X:SAN:2:3:4:5:6\n"
          "C:P:X:1:2:3:4:5:SAN\nC:P:XXSANXX:1:2:3:4:5:6\n",
          { "SAN", "S", "N", "XSANX" } },
        { "key_across_a_colon",
          "C:P:XSA:N:2:3:4:5:6\nC:P:X:SAN:2:3:4:5:6\n",
          { "SA:N", "A:N", ":", "SAN", "X:SAN" } },
        { "twice_in_one_town",
          "C:P:SANSAN:1:2:3:4:5:6\nC:P:SAN SAN:1:2:3:4:5:6:7:8\n",
          { "SAN", "N", "SANSAN" } },
        { "seven_colons", "C:P:SAN:1:2:3:4:5\nC:P:SAN:1:2:3:4:5:\n", { "SAN", "" } },
        { "seven_eight_and_nine_colons",
          "Comunidad:Provincia:SAN ROQUE:40,4:-3,6:657:3422416:1602924\n"
          "Comunidad:Provincia:SAN ROQUE:40,4:-3,6:657:3422416:1602924:1819492\n"
          "Comunidad:Provincia:SAN ROQUE:40,4:-3,6:657:3422416:1602924:1819492:9\n"
          "Comunidad:SAN:ROQUE:40,4:-3,6:657:3422416:1602924:1819492\n"
          "Comunidad:Provincia:ROQUE:SAN:-3,6:657:3422416:1602924:1819492\n"
          "SAN:SAN:SAN:SAN:SAN:SAN:SAN:SAN\n"
          "SAN:SAN:SAN:SAN:SAN:SAN:SAN:SAN:SAN\n"
          "::SAN::::::\n::SAN:::::\n:SAN:::::::\n",
          { "SAN", "S", "N", "" } },
        // PARLA, not PAXLA: a key whose bytes differ from a town's only in the middle
        { "middle_byte",
          "C:P:PAXLA:1:2:3:4:5:6\nC:P:PARLA:1:2:3:4:5:6\nC:P:PARRLA:1:2:3:4:5:6\n",
          { "PARLA", "PAXLA", "PARRLA" } },
        // towns that all pass the key's first and last bytes and mostly fail
        // the rest, so that the count goes on with the one before the last
        { "first_and_last_bytes_alike",
          "C:P:PUEBLO 19:1:2:3:4:5:6\nC:P:PUEBLO 29:1:2:3:4:5:6\nC:P:PUEBLO 39:1:2:3:4:5:6\n"
          "C:P:PUEBLO 99:1:2:3:4:5:6\nC:P:PUEBLO 9:1:2:3:4:5:6\nPUEBLO 99:P:X:1:2:3:4:5:6\n",
          { "PUEBLO 99", "PUEBLO 9", "PUEBLO 39", "P9" } },
        // a key whose rare byte inside it joins its first in the filter
        { "rare_byte_inside_the_key",
          "C:P:TORREZNAL:1:2:3:4:5:6\nC:P:TORREZ NAL:1:2:3:4:5:6\nC:P:TOR:REZNAL:2:3:4:5:6\n"
          "ZNAL:P:TORREZNAL:1:2:3:4:5:6\nC:P:XTORREZNALX:1:2:3:4:5:6\n"
          // and towns that hold the key but for its last byte
          "C:P:TORREZNAS:1:2:3:4:5:6\nC:P:AZO:1:2:3:4:5:6\n",
          { "TORREZNAL", "REZNAL", "EZN", "ZNAL", "TORREZ", "AZA" } },
        { "town_longer_than_a_piece",
          "C:P:SAN" + std::string(250, 'A') + ":1:2:3:4:5:6\n",
          { "SAN", "AAAA", "" } },
        // a line of 210 bytes with colons in both of its pieces: at some
        // offsets the two tramos in a row without a line end that it spans
        // are the last of a group and the first of the next
        { "line_just_over_a_piece",
          "C:P:SAN" + std::string(190, 'A') + ":1:2:3:4:5:6\n",
          { "SAN", "AAAA", "" } },
        { "record_then_the_rest_of_its_line",
          "C:P:SAN:1:2:3:4:5:" + std::string(230, 'B') + "\n",
          { "SAN", "B", "" } },
        // the second piece of a long line is judged as a line of its own
        { "record_in_a_second_piece", piece + "C:P:SAN:1:2:3:4:5:6\n", { "SAN", "x", "" } },
        { "eighth_colon_at_a_piece_end",
          std::string(7, ':') + std::string(190, 'S') + "N:\n",
          { "SN", "S", "" } },
        { "nul_bytes",
          nul("C:P@:SAN:1:2:3:4:5:6\nC:P:SA@N:1:2:3:4:5:6\nC:P:SAN:1:2:3:4:5:6@\n"
              "C:P:SAN:1:2:3@:4:5:6\n@C:P:SAN:1:2:3:4:5:6\n"),
          { "SAN", "N", "" } },
    };
}

class MaskDecisions : public ::testing::TestWithParam<MaskCase>
{
};

TEST_P(MaskDecisions, AgreeWithThePlainReadingAtEveryOffset)
{
    const MaskCase& c = GetParam();
    const std::string record = "Madrid:Madrid:MADRID:40,4:-3,7:657:3422416:1602924:1819492\n";
    std::string bytes;
    for ( size_t shift = 0; shift < 80; ++shift )
        bytes += std::string(shift, 'y') + "\n" + c.lines + record + record;
    ScratchDir dir;
    // and once more as the last line of the file, without its line end
    for ( const std::string& last : { std::string(), c.lines.substr(0, c.lines.size() - 1) } )
    {
        dir.write("cases.txt", bytes + last);
        SCOPED_TRACE(last.empty() ? "ending in a line end" : "its last line without one");
        for ( const std::string& key : c.keys )
            compareTargets(dir.path() + "/cases.txt", key);
    }
}

INSTANTIATE_TEST_SUITE_P(Differential, MaskDecisions, ::testing::ValuesIn(maskCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A mask case's lines at 64 offsets from a tramo's start, each time between
// two runs of the records that `around` makes for the key, once ending in a
// line end and once in its last line without one, for the mask case's keys
// and those given.
void compareAmong(const MaskCase& c, std::vector<std::string> keys,
                  std::string (*around)(const std::string& key))
{
    ScratchDir dir;
    keys.insert(keys.begin(), c.keys.begin(), c.keys.end());
    for ( const std::string& key : keys )
    {
        if ( key.empty() || key.find_first_of(":\n") != std::string::npos )
            continue;
        const std::string records = around(key);
        std::string bytes;
        for ( size_t shift = 0; shift < 64; ++shift )
            bytes += std::string(shift, 'y') + "\n" + records + c.lines + records;
        for ( const std::string& last : { std::string(), c.lines.substr(0, c.lines.size() - 1) } )
        {
            dir.write("among.txt", bytes + last);
            SCOPED_TRACE(last.empty() ? "ending in a line end" : "its last line without one");
            compareTargets(dir.path() + "/among.txt", key);
        }
    }
}

// The same lines among records as long as the shipped ones whose towns all
// hold the key, so that the count judges every group from its masks, without
// a branch for each place: the lines come where that walk has taken over,
// and a line it cannot judge hands it back to the walk that looks at each
// place, which takes over again after it.
class DenseMaskDecisions : public ::testing::TestWithParam<MaskCase>
{
};

TEST_P(DenseMaskDecisions, AgreeWithThePlainReadingAmongDenseMatches)
{
    // keys of one to five bytes and of 99, the longest a key may be
    compareAmong(GetParam(), { "S", "SA", "SAN", "SANT", "SANTA", std::string(99, 'A') },
                 [](const std::string& key) {
                     std::string dense;
                     for ( int i = 0; i < 8; ++i )
                         dense += "Comunidad:Provincia:" + key
                                  + " DE ARRIBA:40,40841:-3,68760:657:3422416:1602924:1819492\n";
                     return dense;
                 });
}

INSTANTIATE_TEST_SUITE_P(Differential, DenseMaskDecisions, ::testing::ValuesIn(maskCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The same lines among records where one in ten holds the key in its town,
// about one tramo in 12, as SAN's do in record files: the count lists the
// tramos that its filter lets through and judges them after, so that the
// lines come where that walk has taken over, and a line it cannot judge
// stops it, for the loop to list them again after.
class ListedMaskDecisions : public ::testing::TestWithParam<MaskCase>
{
};

TEST_P(ListedMaskDecisions, AgreeWithThePlainReadingAmongSparseMatches)
{
    compareAmong(GetParam(), { "S", "SAN", "SANTA" }, [](const std::string& key) {
        // the other towns are numbers, which no key here holds
        std::string sparse;
        for ( int i = 0; i < 10; ++i )
            sparse += "Comunidad:Provincia:" + (i ? std::to_string(1000 + i) : key + " DE ARRIBA")
                      + ":40,40841:-3,68760:657:3422416:1602924:1819492\n";
        return sparse;
    });
}

INSTANTIATE_TEST_SUITE_P(Differential, ListedMaskDecisions, ::testing::ValuesIn(maskCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Differential, WalksHandOverAsTheKeysPlacesGrowDenseAndSparse)
{
    // stretches of some 20 KB, more than a chunk of the list, where the key's
    // records are one in ten, none, all, one in 60, and one in three, over
    // more than one block: each walk hands over to another at its ends, at
    // whatever byte the chunks and groups then stand
    ScratchDir dir;
    for ( const char* key : { "S", "SAN", "SANTA", "TORREZNAL" } )
    {
        std::string bytes;
        size_t n = 0;
        for ( int round = 0; round < 3; ++round )
            for ( const int every : { 10, 0, 1, 60, 3 } )
                for ( size_t start = bytes.size(); bytes.size() - start < 20000; ++n )
                {
                    const bool holds = every && n % every == 0;
                    bytes += "Comunidad:Provincia:"
                             + (holds ? std::string(key) + " DE " + std::to_string(n)
                                      : std::to_string(n))
                             + ":40,40841:-3,68760:657:3422416:1602924:1819492\n";
                }
        dir.write("stretches.txt", bytes);
        compareTargets(dir.path() + "/stretches.txt", key);
    }
}

TEST(Differential, RecordEndingWhereATramoEndsBeforeEmptyLines)
{
    // a record whose last field starts where a run of 64 bytes (or of 256)
    // ends, then more empty lines than a group of separators holds
    ScratchDir dir;
    // as long as the shipped ones, so that a group's separators fit a word
    const std::string record =
        "Comunidad:Provincia:TOWN:40,40841:-3,68760:657:3422416:1602924:1819492\n";
    for ( size_t end = 128; end <= 1280; end += 64 )
    {
        std::string bytes;
        while ( bytes.size() + record.size() + 60 < end )
            bytes += record;
        // the eighth colon is byte end - 1
        const std::string head = "Comunidad:Provincia:TOWN:40,4:-3,6:657:342241:";
        bytes += std::string(end - 2 - bytes.size() - head.size(), 'y') + "\n" + head + ":9\n";
        ASSERT_EQ(bytes[end - 1], ':');
        ASSERT_EQ(bytes[end - 2], ':');
        bytes += std::string(70, '\n') + record + record;
        dir.write("empty-lines.txt", bytes);
        SCOPED_TRACE(end);
        for ( const char* key : { "", "TOWN" } )
            compareTargets(dir.path() + "/empty-lines.txt", key);
    }
}

TEST(Differential, LastRecordWithoutLineEndFillingWholeBlocks)
{
    // files of exactly one first step's block and one count's block, whose
    // last record has no line end: the read after it gives 0 bytes
    ScratchDir dir;
    for ( const size_t size : { size_t(4096), size_t(256) * 1024 } )
    {
        const std::string record = "C:P:PUEBLO:1:2:3:4:5:6\n";
        const std::string last = "C:P:ULTIMO:1:2:3:4:5:6";
        std::string bytes;
        while ( bytes.size() + record.size() + last.size() + 1 < size )
            bytes += record;
        bytes += std::string(size - bytes.size() - last.size() - 1, 'y') + "\n" + last;
        ASSERT_EQ(bytes.size(), size);
        dir.write("blocks.txt", bytes);
        SCOPED_TRACE(size);
        for ( const char* key : { "", "ULTIMO", "PUEBLO" } )
            compareTargets(dir.path() + "/blocks.txt", key);
    }
}

} // anonymous namespace

namespace
{

TEST(Differential, EveryTargetThatTheProcessorRunsIsCompared)
{
    std::vector<std::string> targets;
    reference::forEachTarget([&](const char* target) { targets.push_back(target); });
    SCOPED_TRACE(::testing::PrintToString(targets));
    // the portable one always, and the best one this processor has
    EXPECT_TRUE(std::count(targets.begin(), targets.end(), "SCALAR")
                    + std::count(targets.begin(), targets.end(), "EMU128")
                == 1);
#if defined(__x86_64__)
    EXPECT_EQ(std::count(targets.begin(), targets.end(), "SSSE3"), 1);
    if ( __builtin_cpu_supports("avx2") )
    {
        EXPECT_EQ(std::count(targets.begin(), targets.end(), "AVX2"), 1);
    }
#endif
}

} // anonymous namespace
