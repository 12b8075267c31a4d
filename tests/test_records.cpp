// The record file's rules: splitting a line, long lines read in pieces, and
// whatever a user may drop in as the record file.
#include "support.h"

#include <cstring>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::string_literals;

namespace
{

struct SplitCase
{
    std::string line;
    bool record;
    std::vector<std::string> fields;  // for a record: fields 0..8
};

const SplitCase kSplits[] = {
    { "a:b:c:d:e:f:g:h:i\n", true, { "a", "b", "c", "d", "e", "f", "g", "h", "i\n" } },
    { "a:b:c:d:e:f:g:h:i", true, { "a", "b", "c", "d", "e", "f", "g", "h", "i" } },
    { "a:b:c:d:e:f:g:h:i:j:k\n", true, { "a", "b", "c", "d", "e", "f", "g", "h", "i:j:k\n" } },
    { "::::::::", true, { "", "", "", "", "", "", "", "", "" } },
    { "a:b:c:d:e:f:g:h\n", false, {} },
    { "", false, {} },
    { "\n", false, {} },
    { "no colons at all\n", false, {} },
    // the longest line a read returns: 199 bytes
    { std::string(183, 'x') + ":1:2:3:4:5:6:7:8", true,
      { std::string(183, 'x'), "1", "2", "3", "4", "5", "6", "7", "8" } },
};

TEST(Split, TurnsTheFirstEightColonsIntoFields)
{
    for ( const SplitCase& c : kSplits )
    {
        SCOPED_TRACE(c.line);
        std::memset(VARI, 'Z', sizeof VARI);
        std::memcpy(VARI, c.line.c_str(), c.line.size() + 1);
        ASSERT_EQ(recordSplit(), c.record);
        if ( !c.record )
            continue;
        for ( int k = 0; k < 9; ++k )
            EXPECT_EQ(recordField(k), c.fields[k]) << "field " << k;
        EXPECT_EQ(Partes[0], int32_t(c.fields[0].size() + 1));
    }
}

TEST(Split, ALineWithSevenColonsKeepsTheOffsetsFound)
{
    std::strcpy(VARI, "ab:c:d:e:f:g:h:i\n");
    ASSERT_FALSE(recordSplit());
    EXPECT_EQ(Partes[0], 3);
    EXPECT_EQ(Partes[6], 15);
    EXPECT_EQ(VARI[2], '\0');
}

// Builds a record line of exactly `bytes` bytes with its newline, padding
// field 8.
std::string recordOfLength(const std::string& town, size_t bytes)
{
    std::string line = "C:P:" + town + ":1:2:3:4:5:";
    line += std::string(bytes - line.size() - 1, '9');
    return line + "\n";
}

std::string repeat(const std::string& s, int n)
{
    std::string out;
    for ( int i = 0; i < n; ++i )
        out += s;
    return out;
}

const std::string kXTowns =
    "C:P:" + std::string(99, 'X') + ":1:2:3:4:5:6\n"
    "C:P:" + std::string(98, 'X') + "Y:1:2:3:4:5:6\n"
    "C:P:" + std::string(98, 'X') + "Ñ:1:2:3:4:5:6\n";

struct BadInput
{
    const char* name;
    std::function<std::string()> bytes;
    std::wstring typed;
    std::wstring count;  // shown after "Buscar"
    std::string town;    // shown after "Buscar"; "-" for none
};

const BadInput kBadInputs[] = {
    { "empty", [] { return std::string(); }, L"", L"0", "-" },
    { "NUL bytes",
      [] {
          return "C:P:MA\0DRID:1:2:3:4:5:6\n"
                 "\0\0\0:::::::::\n"
                 "C:P:MADRID:1:2:3:4:5:6\0:trailing\n"
                 "\x01\x02\xff\xfe:\x80:MADRID\x90:\x00\n"s;
      },
      L"madrid", L"1", "MADRID" },
    { "Latin-1",
      [] { return std::string("Andaluc\xed""a:C\xe1""diz:C\xc1""DIZ:36,5:-6,2:11:1:2:3\n"); },
      L"diz", L"1", "C\xef\xbf\xbd""DIZ" },
    { "CRLF line ends", [] { return repeat("C:P:MADRID:1:2:3:4:5:6\r\n", 3); }, L"madrid", L"3",
      "MADRID" },
    { "199-byte line", [] { return recordOfLength("LARGA", 199); }, L"", L"1", "LARGA" },
    // 199 bytes and then the newline alone, a blank piece
    { "200-byte line", [] { return recordOfLength("LARGA", 200); }, L"", L"1", "LARGA" },
    { "201-byte line", [] { return recordOfLength("LARGA", 201); }, L"", L"1", "LARGA" },
    // the second piece of a 250-byte line is a record of its own
    { "250-byte line",
      [] {
          const std::string first = "C:P:PRIMERA:1:2:3:4:5:" + std::string(177, '9');
          return first + "C:P:SEGUNDA:1:2:3:4:5:" + std::string(28, '9') + "\n";
      },
      L"", L"2", "PRIMERA" },
    { "250-byte line, key in the second piece",
      [] {
          const std::string first = "C:P:PRIMERA:1:2:3:4:5:" + std::string(177, '9');
          return first + "C:P:SEGUNDA:1:2:3:4:5:" + std::string(28, '9') + "\n";
      },
      L"segunda", L"1", "SEGUNDA" },
    // the key occurs across the 199-byte cut, which belongs to no piece, and
    // again in the town of the second piece
    { "key across a piece border",
      [] {
          const std::string first = "C:P:NADA:1:2:3:4:5:";
          return first + std::string(198 - first.size(), '9') + "AB:P:AB:1:2:3:4:5:6\n";
      },
      L"ab", L"1", "AB" },
    { "10000-byte line",
      [] {
          return recordOfLength("LARGA", 10000) + "C:P:LARGA DOS:1:2:3:4:5:6\n";
      },
      L"larga", L"2", "LARGA" },
    { "eight colons and nothing else", [] { return std::string("::::::::\n"); }, L"", L"1", "" },
    { "eight colons, a key", [] { return std::string("::::::::\n"); }, L"x", L"0", "-" },
    { "98-byte key", [] { return kXTowns; }, std::wstring(98, L'x'), L"3", std::string(99, 'X') },
    { "99-byte key", [] { return kXTowns; }, std::wstring(99, L'x'), L"1", std::string(99, 'X') },
    { "100-byte key", [] { return kXTowns; }, std::wstring(100, L'x'), L"1", std::string(99, 'X') },
    { "150-byte key", [] { return kXTowns; }, std::wstring(150, L'x'), L"1", std::string(99, 'X') },
    // the cut falls inside Ñ: its first byte is searched for on its own
    { "two-byte letter cut at byte 99", [] { return kXTowns; }, std::wstring(98, L'x') + L"ñ",
      L"1", std::string(98, 'X') + "Ñ" },
    { "1,000,000 records",
      [] {
          std::string all;
          all.reserve(40'000'000);
          for ( int i = 0; i < 1'000'000; ++i )
              all += (i % 1000 == 999 ? "C:P:RARA:40,1:-3,2:1:2:3:4\n" : "C:P:COMUN:40,1:-3,2:1:2:3:4\n");
          return all;
      },
      L"rara", L"1000", "RARA" },
};

struct FileStamp
{
    std::string bytes;
    struct timespec mtime;
};

FileStamp stamp(const std::string& path)
{
    struct stat st{};
    EXPECT_EQ(stat(path.c_str(), &st), 0);
    return { readFile(path), st.st_mtim };
}

class BadInputTable : public ::testing::TestWithParam<BadInput>
{
};

TEST_P(BadInputTable, CountsByTheRulesAndLeavesTheFileAlone)
{
    const BadInput& c = GetParam();
    SearchWindow w(c.bytes());
    const std::string path = w.dir().path() + "/tesvilo0.txt";
    const FileStamp before = stamp(path);

    NO_DIALOG({
        w.type(c.typed);
        w.buscar();
        EXPECT_EQ(utf8(w.count()), utf8(c.count));
        EXPECT_EQ(utf8(w.value(2)), c.town);
        for ( int i = 0; i < 3; ++i )
            w.siguiente();
    });

    const FileStamp after = stamp(path);
    EXPECT_TRUE(after.bytes == before.bytes) << "the record file changed";
    EXPECT_EQ(after.mtime.tv_sec, before.mtime.tv_sec);
    EXPECT_EQ(after.mtime.tv_nsec, before.mtime.tv_nsec);
}

INSTANTIATE_TEST_SUITE_P(RecordFiles, BadInputTable, ::testing::ValuesIn(kBadInputs),
                         [](const ::testing::TestParamInfo<BadInput>& info) {
                             std::string name;
                             for ( const char* p = info.param.name; *p; ++p )
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(BadInput, RecordFileIsADirectory)
{
    ScratchDir dir;
    dir.copyLogo();
    ASSERT_EQ(mkdir((dir.path() + "/tesvilo0.txt").c_str(), 0755), 0);
    MiFrame* frame = nullptr;
    NO_DIALOG({
        frame = buildFrame();
        control<wxTextCtrl>(frame, "ID_TEXTCTRL2")->SetValue("");
        click(frame, 1030);
        click(frame, 1031);
    });
    EXPECT_EQ(control<wxTextCtrl>(frame, "ID_TEXTCTRL3")->GetValue(), "0");
    EXPECT_EQ(control<wxStaticText>(frame, "ID_STATICTEXT16")->GetLabel(), "-");
    destroyFrame(frame);
}

TEST(BadInput, FileTruncatedBetweenBuscarAndSiguiente)
{
    const std::string first = "C:P:MADRID:1:2:3:4:5:6\n";
    SearchWindow w(first + "C:P:MADRID DOS:1:2:3:4:5:6\nC:P:MADRID TRES:1:2:3:4:5:6\n");
    w.type("madrid");
    w.buscar();
    ASSERT_EQ(w.count(), "3");
    ASSERT_EQ(w.value(2), "MADRID");
    ASSERT_EQ(truncate((w.dir().path() + "/tesvilo0.txt").c_str(), first.size()), 0);
    w.siguiente();
    w.siguiente();
    EXPECT_EQ(w.value(2), "MADRID");
    EXPECT_EQ(w.count(), "3");
    w.buscar();
    EXPECT_EQ(w.count(), "1");
}

TEST(BadInput, FileGrownBetweenBuscarAndSiguiente)
{
    SearchWindow w("C:P:MADRID:1:2:3:4:5:6\n");
    w.type("madrid");
    w.buscar();
    ASSERT_EQ(w.count(), "1");
    w.dir().write("tesvilo0.txt", "C:P:MADRID:1:2:3:4:5:6\nC:P:MADRID NUEVO:1:2:3:4:5:6\n");
    w.siguiente();
    EXPECT_EQ(w.value(2), "MADRID NUEVO");
    EXPECT_EQ(w.count(), "1");
    w.buscar();
    EXPECT_EQ(w.count(), "2");
}

} // anonymous namespace

std::vector<std::pair<std::string, std::string>> awkwardRecordFiles()
{
    std::vector<std::pair<std::string, std::string>> files;
    for ( const BadInput& c : kBadInputs )
    {
        std::string bytes = c.bytes();
        if ( bytes.size() < 100000 )
            files.emplace_back(c.name, std::move(bytes));
    }
    return files;
}
