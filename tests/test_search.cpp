// "Buscar" and "Siguiente" on the real window over one record file, and the
// record shown in the value labels and the coordinate box.
#include "reference.h"
#include "support.h"
#include "textos.h"

#include <algorithm>

#include <vector>

namespace
{

std::string towns()
{
    return readFile(TESVILO_FIXTURES "/towns.txt");
}

const std::wstring kLongTown(99, L'X');

struct SearchCase
{
    std::wstring typed;
    std::wstring box; // the search box after "Buscar"
    std::wstring count;
    std::vector<std::wstring> towns; // "Buscar", then each "Siguiente"
};

const SearchCase kCases[] = {
    // several matches, in file order; lines with seven colons or none and
    // the capitalised "Madrid" are not records of MADRID
    { L"madrid", L"MADRID", L"3", { L"MADRID", L"MADRIDEJOS", L"VILLA DE MADRID" } },
    { L"lleida", L"LLEIDA", L"1", { L"LLEIDA" } },
    { L"coruña", L"CORUÑA", L"1", { L"A CORUÑA" } },
    { L"ávila", L"ÁVILA", L"1", { L"ÁVILA" } },
    { L"alcalá de", L"ALCALÁ DE", L"1", { L"ALCALÁ DE HENARES" } },
    // a Latin-1 record is matched on its raw bytes only
    { L"cádiz", L"CÁDIZ", L"0", {} },
    { L"diz", L"DIZ", L"1", { L"C\uFFFDDIZ" } },
    { L"zzz", L"ZZZ", L"0", {} },
    { L"Madrid", L"MADRID", L"3", { L"MADRID", L"MADRIDEJOS", L"VILLA DE MADRID" } },
    { L"",
      L"",
      L"11",
      { L"MADRID", L"ALCALÁ DE HENARES", L"MADRIDEJOS", L"A CORUÑA", L"Madrid", L"VILLA DE MADRID",
        L"C\uFFFDDIZ", L"ÁVILA", L"AMPERSAND", kLongTown, L"LLEIDA" } },
    // only the first 99 bytes of a longer key are searched for
    { std::wstring(150, L'x'), std::wstring(150, L'X'), L"1", { kLongTown } },
};

class SearchTable : public ::testing::TestWithParam<SearchCase>
{
};

TEST_P(SearchTable, BuscarCountsAndSiguienteWalksWithoutWrapping)
{
    const SearchCase& c = GetParam();
    SearchWindow w(towns());
    w.type(c.typed);
    w.buscar();
    EXPECT_EQ(w.box(), c.box);
    EXPECT_EQ(w.count(), c.count);

    if ( c.towns.empty() )
    {
        EXPECT_EQ(w.value(2), "-") << "no match leaves the display as it was";
        EXPECT_EQ(w.coords(), "-");
    }
    for ( size_t i = 0; i < c.towns.size(); ++i )
    {
        if ( i > 0 )
            w.siguiente();
        EXPECT_EQ(w.value(2), c.towns[i]) << "match " << i;
    }
    // past the last match nothing changes, and the count stays
    const wxString last = w.value(2);
    w.siguiente();
    w.siguiente();
    EXPECT_EQ(w.value(2), last);
    EXPECT_EQ(w.count(), c.count);

    // a new "Buscar" starts over
    w.buscar();
    if ( !c.towns.empty() )
    {
        EXPECT_EQ(w.value(2), c.towns[0]);
    }
}

INSTANTIATE_TEST_SUITE_P(Towns, SearchTable, ::testing::ValuesIn(kCases));

struct DisplayCase
{
    const wchar_t* typed;
    std::vector<std::wstring> labels; // fields 0..8 as shown
    const wchar_t* coords;
};

const DisplayCase kDisplays[] = {
    { L"MADRID",
      { L"Comunidad de Madrid", L"Madrid", L"MADRID", L"40,4168", L"-3,7038", L"657", L"3223334",
        L"1530000", L"1693334\n" },
      L"40.4168,-3.7038" },
    // empty fields give empty labels; field 8 keeps the newline
    { L"ALCALÁ",
      { L"Comunidad de Madrid", L"Madrid", L"ALCALÁ DE HENARES", L"40,482", L"-3,364", L"588",
        L"195649", L"", L"\n" },
      L"40.482,-3.364" },
    // coordinates with dots stay as they are
    { L"CORUÑA",
      { L"Galicia", L"A Coruña", L"A CORUÑA", L"43.3623", L"-8.4115", L"26", L"245468", L"115000",
        L"130468\n" },
      L"43.3623,-8.4115" },
    // a record with ten colons: field 8 runs to the end of the line; every
    // comma of a coordinate turns into a dot
    { L"VILLA",
      { L"Comunidad de Madrid", L"Madrid", L"VILLA DE MADRID", L"4,0,1", L"-3,7", L"1", L"2", L"3",
        L"x:y:z\n" },
      L"4.0.1,-3.7" },
    // empty latitude and longitude leave the separator alone
    { L"ÁVILA",
      { L"Castilla y León", L"Ávila", L"ÁVILA", L"", L"", L"1131", L"57697", L"27000", L"30697\n" },
      L"," },
    // bytes that are not UTF-8 show as U+FFFD, the rest as written
    { L"DIZ",
      { L"Andaluc\uFFFDa", L"C\uFFFDdiz", L"C\uFFFDDIZ", L"36,53", L"-6,29", L"11", L"116027",
        L"55000", L"61027\n" },
      L"36.53,-6.29" },
    { L"AMPERSAND",
      { L"Pruebas & Co", L"Navarra", L"AMPERSAND", L"1", L"2", L"3", L"4", L"5", L"6\n" },
      L"1,2" },
    // the last line has no newline
    { L"LLEIDA",
      { L"Catalunya", L"Lleida", L"LLEIDA", L"41,617", L"0,620", L"155", L"140403", L"68000",
        L"72403" },
      L"41.617,0.620" },
};

class DisplayTable : public ::testing::TestWithParam<DisplayCase>
{
};

TEST_P(DisplayTable, FieldsAndCoordinates)
{
    const DisplayCase& c = GetParam();
    SearchWindow w(towns());
    w.type(c.typed);
    w.buscar();
    for ( int k = 0; k < 9; ++k )
        EXPECT_EQ(w.value(k), c.labels[k]) << "field " << k;
    EXPECT_EQ(w.coords(), c.coords);
}

INSTANTIATE_TEST_SUITE_P(Records, DisplayTable, ::testing::ValuesIn(kDisplays));

TEST(Search, NoMatchAfterAMatchKeepsTheRecordShown)
{
    SearchWindow w(towns());
    w.type("lleida");
    w.buscar();
    ASSERT_EQ(w.value(2), "LLEIDA");
    w.type("nada de nada");
    w.buscar();
    EXPECT_EQ(w.count(), "0");
    EXPECT_EQ(w.box(), "NADA DE NADA");
    EXPECT_EQ(w.value(2), "LLEIDA");
    EXPECT_EQ(w.coords(), "41.617,0.620");
}

TEST(Search, SiguienteUsesTheKeyAsTypedAndGoesOnFromHere)
{
    SearchWindow w(towns());
    w.type("madrid");
    w.buscar();
    ASSERT_EQ(w.value(2), "MADRID");
    // not upper-cased: the capitalised town is found, the count stays
    w.type("Madrid");
    w.siguiente();
    EXPECT_EQ(w.value(2), "Madrid");
    EXPECT_EQ(w.box(), "Madrid");
    EXPECT_EQ(w.count(), "3");
    // the scan goes on from the current record, not from the start
    w.type("MADRID");
    w.siguiente();
    EXPECT_EQ(w.value(2), "VILLA DE MADRID");
    // a lower-case key finds nothing and runs to the end of the file, from
    // where no key finds anything until the next "Buscar"
    w.type("madrid");
    w.siguiente();
    EXPECT_EQ(w.value(2), "VILLA DE MADRID");
    w.type("LLEIDA");
    w.siguiente();
    EXPECT_EQ(w.value(2), "VILLA DE MADRID");
}

TEST(Search, SiguienteFirstScansFromTheStart)
{
    SearchWindow w(towns());
    w.type(L"CORUÑA");
    w.siguiente();
    EXPECT_EQ(w.value(2), L"A CORUÑA");
    EXPECT_EQ(w.count(), "-");
    w.siguiente();
    EXPECT_EQ(w.value(2), L"A CORUÑA");
}

TEST(Search, KeyIsCutTo99Bytes)
{
    SearchWindow w(towns());
    const std::string typed(150, 'x');
    w.type(typed);
    w.buscar();
    EXPECT_EQ(std::string(mypoblacion), std::string(99, 'X'));
    EXPECT_EQ(mypoblacion[99], '\0');
}

TEST(Search, CountIsTheSameNumberAsPrintfGives)
{
    std::string many;
    for ( int i = 0; i < 12345; ++i )
        many += "C:P:PUEBLO " + std::to_string(i) + ":1:2:3:4:5:6\n";
    SearchWindow w(many);
    w.type("pueblo");
    w.buscar();
    EXPECT_EQ(w.count(), "12345");
    EXPECT_EQ(encontrados, 12345);
    w.type("pueblo 1234");
    w.buscar();
    EXPECT_EQ(w.count(), "6"); // 1234 and 12340 to 12344
}

TEST(Search, UpperKeyHandlesSpanishLetters)
{
    // a letter whose capital takes two letters (ß) stays as it is
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        { L"coruña", L"CORUÑA" }, { L"ávila", L"ÁVILA" },   { L"lleida", L"LLEIDA" },
        { L"éíóúü", L"ÉÍÓÚÜ" },   { L"çàèòï", L"ÇÀÈÒÏ" },   { L"Ñ1-2 x", L"Ñ1-2 X" },
        { L"l·l ÿ", L"L·L Ÿ" },   { L"straße", L"STRAßE" },
    };
    for ( const auto& [in, out] : cases )
        EXPECT_EQ(tesvilo::mayusculas(in), out);
}

// Bytes as a field holds them, and the text shown for them: each byte that is
// not part of a well-formed sequence is one U+FFFD.
const std::pair<std::string, std::wstring> kTexts[] = {
    { "MADRID", L"MADRID" },
    { "Andaluc\xC3\xAD"
      "a \xE2\x82\xAC \xF0\x9D\x84\x9E",
      L"Andalucía € \U0001D11E" },
    { "\xF4\x8F\xBF\xBF", L"\U0010FFFF" },
    // Latin-1
    { "C\xE1"
      "diz",
      L"C\uFFFDdiz" },
    // overlong forms
    { "\xC0\xAF", L"\uFFFD\uFFFD" },
    { "\xC1\x81", L"\uFFFD\uFFFD" },
    { "\xE0\x80\xAF", L"\uFFFD\uFFFD\uFFFD" },
    { "S\xE0\x80\xAFT", L"S\uFFFD\uFFFD\uFFFDT" },
    // an encoded surrogate, alone and after a stray byte
    { "\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD" },
    { "\xFF\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD" },
    // past U+10FFFF
    { "\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD" },
    // a sequence cut short, in the middle and at the end
    { "\xE2\x82"
      "A",
      L"\uFFFD\uFFFDA" },
    { "A\xF0\x9D\x84", L"A\uFFFD\uFFFD\uFFFD" },
    { "\x80\xBF", L"\uFFFD\uFFFD" },
};

TEST(Text, EachStrayByteIsOneReplacementCharacter)
{
    for ( const auto& [bytes, shown] : kTexts )
    {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(tesvilo::mostrable(bytes.c_str()), shown);
    }
}

TEST(Text, StrictDecoderOfTheTestsAgrees)
{
    // the fuzzer's oracle gives the same on every case above
    for ( const auto& [bytes, shown] : kTexts )
    {
        SCOPED_TRACE(bytes);
        const std::u32string decoded = reference::decode(bytes.c_str());
        EXPECT_TRUE(std::equal(decoded.begin(), decoded.end(), shown.begin(), shown.end()));
    }
}

} // anonymous namespace
