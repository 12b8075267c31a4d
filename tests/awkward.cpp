// The table of awkward record files.
#include "awkward.h"

using namespace std::string_literals;

namespace
{

// A record line of exactly `bytes` bytes with its newline, padding field 8.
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

const std::string kXTowns = "C:P:" + std::string(99, 'X')
                            + ":1:2:3:4:5:6\n"
                              "C:P:"
                            + std::string(98, 'X')
                            + "Y:1:2:3:4:5:6\n"
                              "C:P:"
                            + std::string(98, 'X') + "Ñ:1:2:3:4:5:6\n";

// A 250-byte line whose second piece is a record of its own.
std::string twoPieceLine()
{
    const std::string first = "C:P:PRIMERA:1:2:3:4:5:" + std::string(177, '9');
    return first + "SEGUNDA:P:SEGUNDA:1:2:3:4:5:" + std::string(22, '9') + "\n";
}

} // anonymous namespace

const std::vector<BadInput>& badInputs()
{
    static const std::vector<BadInput> table = {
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
          [] {
              return std::string("Andaluc\xed"
                                 "a:C\xe1"
                                 "diz:C\xc1"
                                 "DIZ:36,5:-6,2:11:1:2:3\n");
          },
          L"diz", L"1",
          "C\xef\xbf\xbd"
          "DIZ" },
        { "CRLF line ends", [] { return repeat("C:P:MADRID:1:2:3:4:5:6\r\n", 3); }, L"madrid", L"3",
          "MADRID" },
        { "199-byte line", [] { return recordOfLength("LARGA", 199); }, L"", L"1", "LARGA" },
        // 199 bytes and then the newline alone, a blank piece
        { "200-byte line", [] { return recordOfLength("LARGA", 200); }, L"", L"1", "LARGA" },
        { "201-byte line", [] { return recordOfLength("LARGA", 201); }, L"", L"1", "LARGA" },
        { "250-byte line", twoPieceLine, L"", L"2", "PRIMERA" },
        { "250-byte line, key in the second piece", twoPieceLine, L"segunda", L"1", "SEGUNDA",
          "SEGUNDA" },
        // the second piece starts 199 bytes after the line's first byte, not
        // after the newline that ends the line before
        { "250-byte line after another line, key in the second piece",
          [] { return "C:P:UNO:1:2:3:4:5:6\n" + twoPieceLine() + "C:P:TRES:1:2:3:4:5:6\n"; },
          L"segunda", L"1", "SEGUNDA", "SEGUNDA" },
        // the key occurs across the 199-byte cut, which belongs to no piece,
        // and again in the town of the second piece
        { "key across a piece border",
          [] {
              const std::string first = "C:P:NADA:1:2:3:4:5:";
              return first + std::string(198 - first.size(), '9') + "AB:P:AB:1:2:3:4:5:6\n";
          },
          L"ab", L"1", "AB", "B" },
        // the walk over whole lines must leave the 200-byte line to the pieces
        { "200-byte line among others",
          [] { return recordOfLength("LARGA", 200) + repeat("C:P:OTRA:1:2:3:4:5:6\n", 5); }, L"",
          L"6", "LARGA" },
        // a tail shorter than a vector, ending in the eighth colon
        { "last line ends in its eighth colon",
          [] { return "C:P:UNO:1:2:3:4:5:6\nC:P:MADRID:40,4:-3,7:665:3255944:1530000:"s; },
          L"madrid", L"1", "MADRID" },
        { "10000-byte line",
          [] { return recordOfLength("LARGA", 10000) + "C:P:LARGA DOS:1:2:3:4:5:6\n"; }, L"larga",
          L"2", "LARGA" },
        { "eight colons and nothing else", [] { return std::string("::::::::\n"); }, L"", L"1",
          "" },
        { "eight colons, a key", [] { return std::string("::::::::\n"); }, L"x", L"0", "-" },
        { "98-byte key", [] { return kXTowns; }, std::wstring(98, L'x'), L"3",
          std::string(99, 'X') },
        { "99-byte key", [] { return kXTowns; }, std::wstring(99, L'x'), L"1",
          std::string(99, 'X') },
        { "100-byte key", [] { return kXTowns; }, std::wstring(100, L'x'), L"1",
          std::string(99, 'X') },
        { "150-byte key", [] { return kXTowns; }, std::wstring(150, L'x'), L"1",
          std::string(99, 'X') },
        // the cut falls inside Ñ: its first byte is searched for on its own
        { "two-byte letter cut at byte 99", [] { return kXTowns; }, std::wstring(98, L'x') + L"ñ",
          L"1", std::string(98, 'X') + "Ñ" },
        // several of the scan's blocks, each ending inside a line
        { "blocks ending inside lines, empty key",
          [] {
              std::string all;
              for ( int i = 0; i < 30000; ++i )
                  all += "C:P:PUEBLO " + std::to_string(i) + ":40,1:-3,2:1:2:3:4\n";
              return all;
          },
          L"", L"30000", "PUEBLO 0" },
        { "1,000,000 records",
          [] {
              std::string all;
              all.reserve(40'000'000);
              for ( int i = 0; i < 1'000'000; ++i )
                  all += (i % 1000 == 999 ? "C:P:RARA:40,1:-3,2:1:2:3:4\n"
                                          : "C:P:COMUN:40,1:-3,2:1:2:3:4\n");
              return all;
          },
          L"rara", L"1000", "RARA" },
    };
    return table;
}

std::vector<std::pair<std::string, std::string>> awkwardRecordFiles()
{
    std::vector<std::pair<std::string, std::string>> files;
    for ( const BadInput& c : badInputs() )
    {
        std::string bytes = c.bytes();
        if ( bytes.size() < 100000 )
            files.emplace_back(c.name, std::move(bytes));
    }
    return files;
}
