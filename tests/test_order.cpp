// The shipped record file runs by inhabitants, most first, and "Buscar" shows
// the first match: what a person types finds the town meant, on the real
// window over that file.
#include "support.h"

#include <glib.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

std::string shipped()
{
    return readFile(TESVILO_DATA "/tesvilo0.txt");
}

struct Town
{
    wxString name;
    wxString province;
    long inhabitants;
};

// The towns of the shipped file, in its order.
std::vector<Town> shippedTowns()
{
    std::vector<Town> towns;
    const std::string text = shipped();
    for ( size_t at = 0; at < text.size(); )
    {
        size_t end = text.find('\n', at);
        if ( end == std::string::npos )
            end = text.size();
        std::vector<std::string> fields;
        for ( size_t from = at; fields.size() < 9; )
        {
            const size_t colon = std::min(text.find(':', from), end);
            fields.push_back(text.substr(from, colon - from));
            if ( colon == end )
                break;
            from = colon + 1;
        }
        if ( fields.size() == 9 )
            towns.push_back({ wxString::FromUTF8(fields[2]), wxString::FromUTF8(fields[1]),
                              std::stol(fields[6]) });
        at = end + 1;
    }
    return towns;
}

// The towns whose name holds key, in the file's order.
std::vector<Town> holding(const std::vector<Town>& towns, const wxString& key)
{
    std::vector<Town> out;
    for ( const Town& t : towns )
        if ( t.name.Contains(key) )
            out.push_back(t);
    return out;
}

// A text in upper case, by Unicode's own table, as the key is searched.
wxString upper(const wxString& text)
{
    gchar* up = g_utf8_strup(text.utf8_str(), -1);
    const wxString out = wxString::FromUTF8(up);
    g_free(up);
    return out;
}

// A town's name as a person types it: in lower case, accents as written.
wxString asTyped(const wxString& town)
{
    gchar* lower = g_utf8_strdown(town.utf8_str(), -1);
    const wxString typed = wxString::FromUTF8(lower);
    g_free(lower);
    return typed;
}

struct FirstCase
{
    const wchar_t* typed;
    const wchar_t* town; // shown first
    const wchar_t* province;
};

// What each key showed first while the file ran by community, province and
// town is in the comment.
const FirstCase kFirst[] = {
    { L"madrid", L"MADRID", L"Madrid" },    // VALMADRID
    { L"sevilla", L"SEVILLA", L"Sevilla" }, // EL CUERVO DE SEVILLA
    { L"león", L"LEÓN", L"León" },          // ARROYOMOLINOS DE LEÓN
    { L"san sebastián", L"DONOSTIA/SAN SEBASTIÁN", L"Gipuzkoa" },
    { L"palma", L"PALMA", L"Illes Balears" },                // PALMA DEL RÍO
    { L"murcia", L"MURCIA", L"Murcia" },                     // ALHAMA DE MURCIA
    { L"granada", L"GRANADA", L"Granada" },                  // ALHAMA DE GRANADA
    { L"almería", L"ALMERÍA", L"Almería" },                  // ALHAMA DE ALMERÍA
    { L"toledo", L"TOLEDO", L"Toledo" },                     // ALMONACID DE TOLEDO
    { L"santiago", L"SANTIAGO DE COMPOSTELA", L"A Coruña" }, // SANTIAGO DE CALATRAVA
    { L"coruña", L"A CORUÑA", L"A Coruña" },                 // CORUÑA DEL CONDE
    { L"elche", L"ELX/ELCHE", L"Alicante/Alacant" },         // ELCHE DE LA SIERRA
    { L"lleida", L"LLEIDA", L"Lleida" },                     // ARTESA DE LLEIDA
    { L"castelló", L"CASTELLÓ DE LA PLANA", L"Castellón/Castelló" },
    { L"alcalá", L"ALCALÁ DE HENARES", L"Madrid" }, // ALCALÁ DE LOS GAZULES
    { L"santa cruz", L"SANTA CRUZ DE TENERIFE", L"Santa Cruz de Tenerife" },
    { L"valència", L"VALÈNCIA", L"Valencia/València" },
    // an empty box finds every town, the largest first
    { L"", L"MADRID", L"Madrid" },
};

TEST(Order, WhatAPersonTypesShowsTheTownMeantFirst)
{
    const std::vector<Town> towns = shippedTowns();
    SearchWindow w(shipped());
    for ( const FirstCase& c : kFirst )
    {
        SCOPED_TRACE(utf8(c.typed));
        const auto meant = std::find_if(towns.begin(), towns.end(), [&c](const Town& t) {
            return t.name == c.town && t.province == c.province;
        });
        ASSERT_NE(meant, towns.end()) << "the shipped file has no " << utf8(c.town);
        w.type(c.typed);
        w.buscar();
        EXPECT_EQ(w.value(2), c.town);
        EXPECT_EQ(w.value(1), c.province);
        EXPECT_EQ(w.value(6), std::to_string(meant->inhabitants));
    }
}

TEST(Order, SiguienteStepsFromTheLargestMatchToTheSmallest)
{
    std::vector<Town> madrid = holding(shippedTowns(), L"MADRID");
    std::stable_sort(madrid.begin(), madrid.end(),
                     [](const Town& a, const Town& b) { return a.inhabitants > b.inhabitants; });
    ASSERT_GT(madrid.size(), 2u);
    SearchWindow w(shipped());
    w.type(L"madrid");
    w.buscar();
    EXPECT_EQ(w.count(), std::to_string(madrid.size()));
    for ( size_t i = 0; i < madrid.size(); ++i )
    {
        if ( i > 0 )
            w.siguiente();
        EXPECT_EQ(w.value(2), madrid[i].name);
        EXPECT_EQ(w.value(6), std::to_string(madrid[i].inhabitants));
    }
    w.siguiente(); // the last match stays
    EXPECT_EQ(w.value(2), madrid.back().name);
}

TEST(Order, EveryTownOfAHundredThousandComesFirst)
{
    std::vector<Town> large;
    for ( const Town& t : shippedTowns() )
        if ( t.inhabitants >= 100000 )
            large.push_back(t);
    ASSERT_GT(large.size(), 60u);
    SearchWindow w(shipped());
    for ( const Town& t : large )
    {
        w.type(asTyped(t.name));
        w.buscar();
        EXPECT_EQ(w.value(2), t.name) << "typed " << utf8(asTyped(t.name));
        EXPECT_EQ(w.value(1), t.province) << "typed " << utf8(asTyped(t.name));
    }
}

// Every municipality of the shipped file, its whole name typed in lower case
// and searched: the largest town whose name holds it comes first, itself
// unless a larger one's name holds its own (ROTA, first LA OROTAVA).
TEST(ShippedOrder, EveryTownsWholeNameFindsTheLargestHoldingItFirst)
{
    const std::vector<Town> towns = shippedTowns();
    ASSERT_GT(towns.size(), 8000u);
    SearchWindow w(shipped());
    for ( const Town& t : towns )
    {
        const wxString key = upper(asTyped(t.name));
        long largest = 0;
        for ( const Town& o : towns )
            if ( o.name.Contains(key) )
                largest = std::max(largest, o.inhabitants);
        w.type(asTyped(t.name));
        w.buscar();
        const wxString shown = w.value(2);
        EXPECT_TRUE(shown.Contains(key))
            << utf8(t.name) << " (" << utf8(t.province) << ") shows " << utf8(shown);
        EXPECT_EQ(w.value(6), std::to_string(largest))
            << utf8(t.name) << " (" << utf8(t.province) << ") shows " << utf8(shown)
            << ", not the largest town whose name holds it";
    }
}

} // anonymous namespace
