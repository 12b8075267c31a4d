// The shipped record file runs by inhabitants, most first, and "Buscar" shows
// the first match: what a person types finds the town meant, on the real
// window over that file.
#include "support.h"

#include <glib.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <utility>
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
    const wchar_t* inhabitants;
};

// What each key showed first while the file ran by community, province and
// town is in the comment.
const FirstCase kFirst[] = {
    { L"madrid", L"MADRID", L"Madrid", L"3422416" },   // VALMADRID
    { L"sevilla", L"SEVILLA", L"Sevilla", L"686741" }, // EL CUERVO DE SEVILLA
    { L"león", L"LEÓN", L"León", L"122866" },          // ARROYOMOLINOS DE LEÓN
    { L"san sebastián", L"DONOSTIA/SAN SEBASTIÁN", L"Gipuzkoa", L"188487" },
    { L"palma", L"PALMA", L"Illes Balears", L"438234" },               // PALMA DEL RÍO
    { L"murcia", L"MURCIA", L"Murcia", L"471982" },                    // ALHAMA DE MURCIA
    { L"granada", L"GRANADA", L"Granada", L"233532" },                 // ALHAMA DE GRANADA
    { L"almería", L"ALMERÍA", L"Almería", L"201946" },                 // ALHAMA DE ALMERÍA
    { L"toledo", L"TOLEDO", L"Toledo", L"86281" },                     // ALMONACID DE TOLEDO
    { L"santiago", L"SANTIAGO DE COMPOSTELA", L"A Coruña", L"99491" }, // SANTIAGO DE CALATRAVA
    { L"coruña", L"A CORUÑA", L"A Coruña", L"249255" },                // CORUÑA DEL CONDE
    { L"elche", L"ELX/ELCHE", L"Alicante/Alacant", L"242317" },        // ELCHE DE LA SIERRA
    { L"lleida", L"LLEIDA", L"Lleida", L"144878" },                    // ARTESA DE LLEIDA
    { L"castelló", L"CASTELLÓ DE LA PLANA", L"Castellón/Castelló", L"179861" },
    { L"alcalá", L"ALCALÁ DE HENARES", L"Madrid", L"199804" }, // ALCALÁ DE LOS GAZULES
    { L"santa cruz", L"SANTA CRUZ DE TENERIFE", L"Santa Cruz de Tenerife", L"210486" },
    { L"valència", L"VALÈNCIA", L"Valencia/València", L"824340" },
    // an empty box finds every town, the largest first
    { L"", L"MADRID", L"Madrid", L"3422416" },
};

TEST(Order, WhatAPersonTypesShowsTheTownMeantFirst)
{
    SearchWindow w(shipped());
    for ( const FirstCase& c : kFirst )
    {
        SCOPED_TRACE(utf8(c.typed));
        w.type(c.typed);
        w.buscar();
        EXPECT_EQ(w.value(2), c.town);
        EXPECT_EQ(w.value(1), c.province);
        EXPECT_EQ(w.value(6), c.inhabitants);
    }
}

TEST(Order, SiguienteStepsFromTheLargestMatchToTheSmallest)
{
    const std::vector<std::pair<std::wstring, std::wstring>> madrid = {
        { L"MADRID", L"3422416" },
        { L"RIVAS-VACIAMADRID", L"101637" },
        { L"LAS ROZAS DE MADRID", L"99193" },
        { L"HUMANES DE MADRID", L"20054" },
        { L"MADRIDEJOS", L"10071" },
        { L"MADRIDANOS", L"457" },
        { L"VALMADRID", L"127" },
    };
    SearchWindow w(shipped());
    w.type(L"madrid");
    w.buscar();
    EXPECT_EQ(w.count(), "7");
    for ( size_t i = 0; i < madrid.size(); ++i )
    {
        if ( i > 0 )
            w.siguiente();
        EXPECT_EQ(w.value(2), madrid[i].first);
        EXPECT_EQ(w.value(6), madrid[i].second);
    }
    w.siguiente(); // the last match stays
    EXPECT_EQ(w.value(2), L"VALMADRID");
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

struct Exception
{
    const wchar_t* town;
    const wchar_t* province;
    const wchar_t* first; // the larger town shown first, which holds the name
};

// The municipalities whose whole name, typed, shows another first: a larger
// one whose name holds theirs, in the file's order.
const Exception kShownAfterALargerOne[] = {
    { L"VIC", L"Barcelona", L"SANT VICENT DEL RASPEIG/SAN VICENTE DEL RASPEIG" },
    { L"ROTA", L"Cádiz", L"LA OROTAVA" },
    { L"OLIVA", L"Valencia/València", L"LA OLIVA" },
    { L"ONDA", L"Castellón/Castelló", L"MAJADAHONDA" },
    { L"ASPE", L"Alicante/Alacant", L"SANT VICENT DEL RASPEIG/SAN VICENTE DEL RASPEIG" },
    { L"SAN BARTOLOMÉ", L"Las Palmas", L"SAN BARTOLOMÉ DE TIRAJANA" },
    { L"VERA", L"Almería", L"TALAVERA DE LA REINA" },
    { L"EL ROSARIO", L"Santa Cruz de Tenerife", L"PUERTO DEL ROSARIO" },
    { L"EL ESCORIAL", L"Madrid", L"SAN LORENZO DE EL ESCORIAL" },
    { L"VILLAVICIOSA", L"Asturias", L"VILLAVICIOSA DE ODÓN" },
    { L"MOS", L"Pontevedra", L"MONFORTE DE LEMOS" },
    { L"CORIA", L"Cáceres", L"CORIA DEL RÍO" },
    { L"RIPOLL", L"Girona", L"RIPOLLET" },
    { L"LENA", L"Asturias", L"VILLENA" },
    { L"ALELLA", L"Barcelona", L"CALELLA" },
    { L"MORA", L"Toledo", L"ZAMORA" },
    { L"ALLER", L"Asturias", L"EJEA DE LOS CABALLEROS" },
    { L"MONTSERRAT", L"Valencia/València", L"OLESA DE MONTSERRAT" },
    { L"TONA", L"Barcelona", L"ARGENTONA" },
    { L"ARACENA", L"Huelva", L"MARACENA" },
    { L"TORO", L"Zamora", L"MONTORO" },
    { L"ZALLA", L"Bizkaia", L"LA PUEBLA DE CAZALLA" },
    { L"MURO", L"Illes Balears", L"MURO DE ALCOY" },
    { L"ONIL", L"Alicante/Alacant", L"CONIL DE LA FRONTERA" },
    { L"ALAGÓN", L"Zaragoza", L"MALAGÓN" },
    { L"MIÑO", L"A Coruña", L"TOMIÑO" },
    { L"CASTELLÓ", L"Valencia/València", L"CASTELLÓ DE LA PLANA" },
    { L"ABANILLA", L"Murcia", L"CABANILLAS DEL CAMPO" },
    { L"ARES", L"A Coruña", L"ALCALÁ DE HENARES" },
    { L"ALAMEDA", L"Málaga", L"TORRES DE LA ALAMEDA" },
    { L"VALVERDE", L"Santa Cruz de Tenerife", L"VALVERDE DEL CAMINO" },
    { L"NAVA", L"Asturias", L"NAVALCARNERO" },
    { L"AGOST", L"Alicante/Alacant", L"LA LLAGOSTA" },
    { L"VEDRA", L"A Coruña", L"PONTEVEDRA" },
    { L"NEDA", L"A Coruña", L"PINEDA DE MAR" },
    { L"FRONTERA", L"Santa Cruz de Tenerife", L"JEREZ DE LA FRONTERA" },
    { L"VIANA", L"Navarra", L"LAVIANA" },
    { L"BEAS", L"Huelva", L"BEASAIN" },
    { L"SELVA", L"Illes Balears", L"CASSÀ DE LA SELVA" },
    { L"ZAS", L"A Coruña", L"LAS ROZAS DE MADRID" },
    { L"JUN", L"Granada", L"FUENTE OBEJUNA" },
    { L"SANTA MARTA", L"Badajoz", L"SANTA MARTA DE TORMES" },
    { L"HINOJOS", L"Huelva", L"HINOJOSA DEL DUQUE" },
    { L"QUART", L"Girona", L"QUART DE POBLET" },
    { L"LOS CORRALES", L"Sevilla", L"LOS CORRALES DE BUELNA" },
    { L"CÚLLAR", L"Granada", L"CÚLLAR VEGA" },
    { L"BERA", L"Navarra", L"CORBERA DE LLOBREGAT" },
    { L"SERRA", L"Valencia/València", L"OLESA DE MONTSERRAT" },
    { L"TEBA", L"Málaga", L"MIGUEL ESTEBAN" },
    { L"BARRO", L"Pontevedra", L"VILLAFRANCA DE LOS BARROS" },
    { L"CALAF", L"Barcelona", L"CALAFELL" },
    { L"COLMENAR", L"Málaga", L"COLMENAR VIEJO" },
    { L"RUS", L"Jaén", L"MOLLERUSSA" },
    { L"LA ZARZA", L"Badajoz", L"SANTA CRUZ DE LA ZARZA" },
    { L"ALMENAR", L"Lleida", L"ALMENARA" },
    { L"CORBERA", L"Valencia/València", L"CORBERA DE LLOBREGAT" },
    { L"CASTELLAR", L"Jaén", L"CASTELLAR DEL VALLÈS" },
    { L"OIA", L"Pontevedra", L"NOIA" },
    { L"VILLAFRANCA", L"Navarra", L"LOS PALACIOS Y VILLAFRANCA" },
    { L"MONDA", L"Málaga", L"MONDARIZ" },
    { L"YUNQUERA", L"Málaga", L"YUNQUERA DE HENARES" },
    { L"LA ADRADA", L"Ávila", L"SOTILLO DE LA ADRADA" },
    { L"TORRENUEVA", L"Ciudad Real", L"TORRENUEVA COSTA" },
    { L"ARBO", L"Pontevedra", L"CARBONERAS" },
    { L"ANNA", L"Valencia/València", L"SANTA SUSANNA" },
    { L"OROPESA", L"Toledo", L"ORPESA/OROPESA DEL MAR" },
    { L"EL VISO", L"Córdoba", L"EL VISO DEL ALCOR" },
    { L"REAL", L"Valencia/València", L"CIUDAD REAL" },
    { L"ORBA", L"Alicante/Alacant", L"SORBAS" },
    { L"LA VICTORIA", L"Córdoba", L"RINCÓN DE LA VICTORIA" },
    { L"ARCAS", L"Cuenca", L"CARCASTILLO" },
    { L"ROA", L"Burgos", L"ONDARROA" },
    { L"FINES", L"Almería", L"FINESTRAT" },
    { L"SANT JOAN", L"Illes Balears", L"SANT JOAN DESPÍ" },
    { L"ORIA", L"Almería", L"VITORIA-GASTEIZ" },
    { L"LA GUARDIA", L"Toledo", L"LA GUARDIA DE JAÉN" },
    { L"AIA", L"Gipuzkoa", L"ALDAIA" },
    { L"CASTRIL", L"Granada", L"CASTRILLÓN" },
    { L"SANTA EUGÈNIA", L"Illes Balears", L"SANTA EUGÈNIA DE BERGA" },
    { L"ONTUR", L"Albacete", L"MONTURQUE" },
    { L"QUINTO", L"Zaragoza", L"JABALQUINTO" },
    { L"ARCOS", L"Burgos", L"ARCOS DE LA FRONTERA" },
    { L"HUMANES", L"Guadalajara", L"HUMANES DE MADRID" },
    { L"BELMONTE", L"Cuenca", L"BELMONTE DE TAJO" },
    { L"RIOLA", L"Valencia/València", L"BANYERES DE MARIOLA" },
    { L"SALINAS", L"Alicante/Alacant", L"SAN MIGUEL DE SALINAS" },
    { L"EL BURGO", L"Málaga", L"EL BURGO DE EBRO" },
    { L"ADOR", L"Valencia/València", L"SANT SALVADOR DE GUARDIOLA" },
    { L"ALP", L"Girona", L"CALP" },
    { L"DARRO", L"Granada", L"ONDARROA" },
    { L"POL", L"Lugo", L"RIPOLLET" },
    { L"ALFOZ", L"Lugo", L"ALFOZ DE LLOREDO" },
    { L"BARX", L"Valencia/València", L"BARXETA" },
    { L"ZIERBENA", L"Bizkaia", L"ABANTO Y CIÉRVANA-ABANTO ZIERBENA" },
    { L"MUEL", L"Zaragoza", L"LA MUELA" },
    { L"LEIRO", L"Ourense", L"OLEIROS" },
    { L"SEGURA", L"Gipuzkoa", L"MOLINA DE SEGURA" },
    { L"ALGAR", L"Cádiz", L"ALGARROBO" },
    { L"CARDEÑA", L"Córdoba", L"CARDEÑADIJO" },
    { L"MEJORADA", L"Toledo", L"MEJORADA DEL CAMPO" },
    { L"BOAL", L"Asturias", L"EL BOALO" },
    { L"CABANILLAS", L"Navarra", L"CABANILLAS DEL CAMPO" },
    { L"GATA", L"Cáceres", L"GATA DE GORGOS" },
    { L"ANGLESOLA", L"Lleida", L"EL PALAU D'ANGLESOLA" },
    { L"ALCÁNTARA", L"Cáceres", L"SAN VICENTE DE ALCÁNTARA" },
    { L"TORRES", L"Jaén", L"LAS TORRES DE COTILLAS" },
    { L"ARENAS", L"Málaga", L"ARENAS DE SAN PEDRO" },
    { L"ABLA", L"Almería", L"VILABLAREIX" },
    { L"SARIEGO", L"Asturias", L"SARIEGOS" },
    { L"LLERS", L"Girona", L"GRANOLLERS" },
    { L"JIMENA", L"Jaén", L"JIMENA DE LA FRONTERA" },
    { L"CAÑADA", L"Alicante/Alacant", L"VILLANUEVA DE LA CAÑADA" },
    { L"VILLAGONZALO", L"Badajoz", L"VILLAGONZALO PEDERNALES" },
    { L"ALMENDRAL", L"Badajoz", L"ALMENDRALEJO" },
    { L"MARÍA", L"Almería", L"EL PUERTO DE SANTA MARÍA" },
    { L"MONTIEL", L"Ciudad Real", L"OSSA DE MONTIEL" },
    { L"SAN PEDRO", L"Albacete", L"SAN PEDRO DEL PINATAR" },
    { L"CHELES", L"Badajoz", L"CÁRCHELES" },
    { L"MONTALBÁN", L"Teruel", L"LA PUEBLA DE MONTALBÁN" },
    { L"LAZA", L"Ourense", L"OLAZTI/OLAZAGUTÍA" },
    { L"ORCE", L"Granada", L"ORCERA" },
    { L"VALDETORRES", L"Badajoz", L"VALDETORRES DE JARAMA" },
    { L"CALA", L"Huelva", L"CALAFELL" },
    { L"VILLAMANRIQUE", L"Ciudad Real", L"VILLAMANRIQUE DE LA CONDESA" },
    { L"QUER", L"Guadalajara", L"ANTEQUERA" },
    { L"LA ALBERCA", L"Salamanca", L"LA ALBERCA DE ZÁNCARA" },
    { L"LA LLOSA", L"Castellón/Castelló", L"LA LLOSA DE RANES" },
    { L"ILLAS", L"Asturias", L"LAS TORRES DE COTILLAS" },
    { L"LES", L"Lleida", L"MÓSTOLES" },
    { L"PALMERA", L"Valencia/València", L"FUENTE PALMERA" },
    { L"QUERO", L"Toledo", L"FUENTE VAQUEROS" },
    { L"REMOLINOS", L"Zaragoza", L"TORREMOLINOS" },
    { L"FUENCALIENTE", L"Ciudad Real", L"FUENCALIENTE DE LA PALMA" },
    { L"ALLO", L"Navarra", L"CARBALLO" },
    { L"CABANES", L"Girona", L"CABANES" },
    { L"OÑA", L"Burgos", L"OÑATI" },
    { L"EL VALLE", L"Granada", L"ALCALÁ DEL VALLE" },
    { L"CARPIO", L"Valladolid", L"EL CARPIO" },
    { L"ILLANA", L"Guadalajara", L"CANTILLANA" },
    { L"MIRA", L"Cuenca", L"MIRANDA DE EBRO" },
    { L"PRIEGO", L"Cuenca", L"PRIEGO DE CÓRDOBA" },
    { L"LA MATA", L"Toledo", L"NAVALMORAL DE LA MATA" },
    { L"LAYOS", L"Toledo", L"PELAYOS DE LA PRESA" },
    { L"ROSSELL", L"Castellón/Castelló", L"ROSSELLÓ" },
    { L"ZAGRA", L"Granada", L"AZAGRA" },
    { L"BARRUNDIA", L"Araba/Álava", L"ARRATZUA-UBARRUNDIA" },
    { L"EL PINAR", L"Granada", L"EL PINAR DE EL HIERRO" },
    { L"SANTA ELENA", L"Jaén", L"SANTA ELENA DE JAMUZ" },
    { L"ABADES", L"Segovia", L"SANT JOAN DE LES ABADESSES" },
    { L"CAÑETE", L"Cuenca", L"CAÑETE DE LAS TORRES" },
    { L"VILLARTA", L"Cuenca", L"VILLARTA DE SAN JUAN" },
    { L"GALISTEO", L"Cáceres", L"GUIJO DE GALISTEO" },
    { L"CASTILBLANCO", L"Badajoz", L"CASTILBLANCO DE LOS ARROYOS" },
    { L"EA", L"Bizkaia", L"CIUDAD REAL" },
    { L"VILLADA", L"Palencia", L"VILLADANGOS DEL PÁRAMO" },
    { L"ALCOLEA", L"Almería", L"ALCOLEA DEL RÍO" },
    { L"LÚCAR", L"Almería", L"SANLÚCAR DE BARRAMEDA" },
    { L"ARROYOMOLINOS", L"Cáceres", L"ARROYOMOLINOS" },
    { L"CARME", L"Barcelona", L"CARMENA" },
    { L"ERRO", L"Navarra", L"FERROL" },
    { L"JALANCE", L"Valencia/València", L"BUJALANCE" },
    { L"LLERA", L"Badajoz", L"CULLERA" },
    { L"O BOLO", L"Ourense", L"VIANA DO BOLO" },
    { L"GOR", L"Granada", L"ARRIGORRIAGA" },
    { L"TORREMOCHA", L"Cáceres", L"TORREMOCHA DE JARAMA" },
    { L"ARTEA", L"Bizkaia", L"GAUTEGIZ ARTEAGA" },
    { L"ALÍA", L"Cáceres", L"DALÍAS" },
    { L"ONÍS", L"Asturias", L"CANGAS DE ONÍS" },
    { L"LANGA DE DUERO", L"Soria", L"BERLANGA DE DUERO" },
    { L"ALBELDA", L"Huesca", L"ALBELDA DE IREGUA" },
    { L"PLANES", L"Alicante/Alacant", L"LES PLANES D'HOSTOLES" },
    { L"SABIÑÁN", L"Zaragoza", L"SABIÑÁNIGO" },
    { L"XERT", L"Castellón/Castelló", L"XERTA" },
    { L"ALBANCHEZ", L"Almería", L"ALBANCHEZ DE MÁGINA" },
    { L"QUESA", L"Valencia/València", L"QUESADA" },
    { L"COGOLLOS", L"Burgos", L"COGOLLOS DE LA VEGA" },
    { L"CABEZUELA", L"Segovia", L"CABEZUELA DEL VALLE" },
    { L"ARIÑO", L"Teruel", L"CARIÑO" },
    { L"LUCILLOS", L"Toledo", L"LOS NAVALUCILLOS" },
    { L"LOZOYA", L"Madrid", L"BUITRAGO DEL LOZOYA" },
    { L"RENA", L"Badajoz", L"MAIRENA DEL ALJARAFE" },
    { L"SELLA", L"Alicante/Alacant", L"RIBADESELLA" },
    { L"ALMANZA", L"León", L"NAVALMANZANO" },
    { L"EL FRESNO", L"Ávila", L"ALDEA DEL FRESNO" },
    { L"PAU", L"Girona", L"SANTA PAU" },
    { L"LOS SANTOS", L"Salamanca", L"LOS SANTOS DE MAIMONA" },
    { L"MORISCOS", L"Salamanca", L"CASTELLANOS DE MORISCOS" },
    { L"BOT", L"Tarragona", L"BOTARELL" },
    { L"GÉNAVE", L"Jaén", L"PUENTE DE GÉNAVE" },
    { L"CRISTINA", L"Badajoz", L"ISLA CRISTINA" },
    { L"ARDÓN", L"León", L"SARDÓN DE DUERO" },
    { L"CIEZA", L"Cantabria", L"CIEZA" },
    { L"GARCIA", L"Tarragona", L"GARCIAZ" },
    { L"ROBRES", L"Huesca", L"VALDERROBRES" },
    { L"SANTA MARÍA DEL CAMPO", L"Burgos", L"SANTA MARÍA DEL CAMPO RUS" },
    { L"MAQUEDA", L"Toledo", L"VALDEMAQUEDA" },
    { L"GER", L"Girona", L"GERNIKA-LUMO" },
    { L"CAMPO", L"Huesca", L"MEJORADA DEL CAMPO" },
    { L"ANUE", L"Navarra", L"VILLANUEVA DE LA SERENA" },
    { L"LA PARRILLA", L"Valladolid", L"SAN LORENZO DE LA PARRILLA" },
    { L"FUENTES", L"Cuenca", L"FUENTES DE ANDALUCÍA" },
    { L"POZUELO", L"Albacete", L"POZUELO DE ALARCÓN" },
    { L"LANGA", L"Ávila", L"BERLANGA" },
    { L"CALZADILLA", L"Cáceres", L"CALZADILLA DE LOS BARROS" },
    { L"PALOMERO", L"Cáceres", L"CASAR DE PALOMERO" },
    { L"SALOBRE", L"Albacete", L"SALOBREÑA" },
    { L"VILADA", L"Barcelona", L"VILADAMAT" },
    { L"SAGRA", L"Alicante/Alacant", L"CARBAJOSA DE LA SAGRADA" },
    { L"OTOS", L"Valencia/València", L"SOTOSERRANO" },
    { L"OTERO", L"Toledo", L"OTERO DE HERREROS" },
    { L"CEDILLO", L"Cáceres", L"CEDILLO DEL CONDADO" },
    { L"VILLAMIEL", L"Cáceres", L"VILLAMIEL DE TOLEDO" },
    { L"OSOR", L"Girona", L"OSORNO LA MAYOR" },
    { L"MONTÁN", L"Castellón/Castelló", L"RIBAMONTÁN AL MAR" },
    { L"ARRATZU", L"Bizkaia", L"ARRATZUA-UBARRUNDIA" },
    { L"CADALSO", L"Cáceres", L"CADALSO DE LOS VIDRIOS" },
    { L"NAVALMORAL", L"Ávila", L"NAVALMORAL DE LA MATA" },
    { L"SALEM", L"Valencia/València", L"BINISSALEM" },
    { L"DOMINGO PÉREZ", L"Toledo", L"DOMINGO PÉREZ DE GRANADA" },
    { L"ROBLEDO", L"Albacete", L"VILLARROBLEDO" },
    { L"MOMBUEY", L"Zamora", L"VALENCIA DEL MOMBUEY" },
    { L"ZARRA", L"Valencia/València", L"ESTELLA-LIZARRA" },
    { L"CEA", L"León", L"CANGAS DEL NARCEA" },
    { L"ERLA", L"Zaragoza", L"BERLANGA" },
    { L"EL CERRO", L"Salamanca", L"BURGUILLOS DEL CERRO" },
    { L"BUENAVISTA", L"Salamanca", L"BUENAVISTA DEL NORTE" },
    { L"CERDÀ", L"Valencia/València", L"PUIGCERDÀ" },
    { L"GARGANTILLA", L"Cáceres", L"GARGANTILLA DEL LOZOYA Y PINILLA DE BUITRAGO" },
    { L"VALSEQUILLO", L"Córdoba", L"VALSEQUILLO DE GRAN CANARIA" },
    { L"LUCILLO", L"León", L"LOS NAVALUCILLOS" },
    { L"JORQUERA", L"Albacete", L"NAVAS DE JORQUERA" },
    { L"CABRERO", L"Cáceres", L"CABREROS DEL RÍO" },
    { L"CAPELLA", L"Huesca", L"CAPELLADES" },
    { L"MIERES", L"Girona", L"MIERES" },
    { L"HERRERUELA", L"Cáceres", L"HERRERUELA DE OROPESA" },
    { L"HITA", L"Guadalajara", L"MANCHITA" },
    { L"ALCOCER", L"Guadalajara", L"PUEBLA DE ALCOCER" },
    { L"ANDILLA", L"Valencia/València", L"JARANDILLA DE LA VERA" },
    { L"LA GRANJA", L"Cáceres", L"LA GRANJA D'ESCARP" },
    { L"ARÉN", L"Huesca", L"ALCAZARÉN" },
    { L"EL MOLAR", L"Tarragona", L"EL MOLAR" },
    { L"VALDEPIÉLAGO", L"León", L"VALDEPIÉLAGOS" },
    { L"SANTA ANA", L"Cáceres", L"VALLE DE SANTA ANA" },
    { L"EL MADROÑO", L"Sevilla", L"NAVAS DEL MADROÑO" },
    { L"CEPEDA", L"Salamanca", L"MAGAZ DE CEPEDA" },
    { L"BÁGUENA", L"Teruel", L"BURBÁGUENA" },
    { L"FUENSANTA", L"Albacete", L"FUENSANTA DE MARTOS" },
    { L"CUBILLOS", L"Zamora", L"CUBILLOS DEL SIL" },
    { L"OLBA", L"Teruel", L"BOLBAITE" },
    { L"ILLANO", L"Asturias", L"TRUJILLANOS" },
    { L"BERROCAL", L"Huelva", L"SANTA MARÍA DEL BERROCAL" },
    { L"VALERO", L"Salamanca", L"SAN MIGUEL DE VALERO" },
    { L"HUERTA", L"Salamanca", L"HUERTA DE VALDECARÁBANOS" },
    { L"TALAVERA", L"Lleida", L"TALAVERA DE LA REINA" },
    { L"PLAN", L"Huesca", L"CASTELLÓ DE LA PLANA" },
    { L"SOBRADO", L"León", L"SOBRADO" },
    { L"PINÓS", L"Lleida", L"EL PINÓS/PINOSO" },
    { L"MALLA", L"Barcelona", L"VILAMALLA" },
    { L"NAVAL", L"Huesca", L"NAVALCARNERO" },
    { L"DAS", L"Girona", L"ALCOBENDAS" },
    { L"FRÍAS", L"Burgos", L"NAVASFRÍAS" },
    { L"BOADA", L"Salamanca", L"TABOADA" },
    { L"MOROS", L"Zaragoza", L"VALLE DE MATAMOROS" },
    { L"ARESO", L"Navarra", L"ELS PALLARESOS" },
    { L"NIEVA", L"Segovia", L"SANTA MARÍA LA REAL DE NIEVA" },
    { L"LA NAVA", L"Huelva", L"LA NAVA DE SANTIAGO" },
    { L"SORIHUELA", L"Salamanca", L"SORIHUELA DEL GUADALIMAR" },
    { L"ALDEA DEL OBISPO", L"Salamanca", L"LA ALDEA DEL OBISPO" },
    { L"AMBEL", L"Zaragoza", L"BONREPÒS I MIRAMBELL" },
    { L"SERRANILLOS", L"Ávila", L"SERRANILLOS DEL VALLE" },
    { L"QUEMADA", L"Burgos", L"TORQUEMADA" },
    { L"ARMUÑA", L"Segovia", L"MONTERRUBIO DE ARMUÑA" },
    { L"VILLAESCUSA", L"Zamora", L"VILLAESCUSA" },
    { L"MURA", L"Barcelona", L"ALMURADIEL" },
    { L"TERESA", L"Castellón/Castelló", L"TERESA DE COFRENTES" },
    { L"CODOS", L"Zaragoza", L"LA CODOSERA" },
    { L"MOLINOS", L"Teruel", L"TORREMOLINOS" },
    { L"SANTOVENIA", L"Zamora", L"SANTOVENIA DE PISUERGA" },
    { L"ASPA", L"Lleida", L"CALASPARRA" },
    { L"SORA", L"Barcelona", L"ALMASSORA" },
    { L"CASTRONUEVO", L"Zamora", L"CASTRONUEVO DE ESGUEVA" },
    { L"SAN JUSTO", L"Zamora", L"SAN JUSTO DE LA VEGA" },
    { L"LA TORRE", L"Ávila", L"ALHAURÍN DE LA TORRE" },
    { L"ALICÚN", L"Almería", L"ALICÚN DE ORTEGA" },
    { L"BELLO", L"Teruel", L"CABEZABELLOSA" },
    { L"TALAMANCA", L"Barcelona", L"TALAMANCA DE JARAMA" },
    { L"LEZA", L"Araba/Álava", L"LEZAMA" },
    { L"LALUENGA", L"Huesca", L"VILLALUENGA DE LA SAGRA" },
    { L"ALDEASECA", L"Ávila", L"ALDEASECA DE LA FRONTERA" },
    { L"CAÑIZO", L"Zamora", L"ALCAÑIZO" },
    { L"CODO", L"Zaragoza", L"LA CODOSERA" },
    { L"EL CAMPILLO", L"Valladolid", L"EL CAMPILLO" },
    { L"ODÓN", L"Teruel", L"VILLAVICIOSA DE ODÓN" },
    { L"MONTEJO", L"Salamanca", L"MONTEJO DE LA SIERRA" },
    { L"OREA", L"Guadalajara", L"ALBOREA" },
    { L"RIOFRÍO", L"Ávila", L"LINARES DE RIOFRÍO" },
    { L"VALDELACASA", L"Salamanca", L"VALDELACASA DE TAJO" },
    { L"VENTOSA", L"La Rioja", L"VILLAS DE LA VENTOSA" },
    { L"ILCHE", L"Huesca", L"VILCHES" },
    { L"ALBA", L"Teruel", L"ALBACETE" },
    { L"LARRODRIGO", L"Salamanca", L"VILLARRODRIGO" },
    { L"VILLAMEDIANA", L"Palencia", L"VILLAMEDIANA DE IREGUA" },
    { L"LA ORBADA", L"Salamanca", L"ESPINO DE LA ORBADA" },
    { L"PINAREJO", L"Cuenca", L"PINAREJOS" },
    { L"ARAMA", L"Gipuzkoa", L"PARACUELLOS DE JARAMA" },
    { L"GAIÀ", L"Barcelona", L"LA RIERA DE GAIÀ" },
    { L"CARBAJO", L"Cáceres", L"CARBAJOSA DE LA SAGRADA" },
    { L"RÁBANO", L"Valladolid", L"HUERTA DE VALDECARÁBANOS" },
    { L"ALARCÓN", L"Cuenca", L"POZUELO DE ALARCÓN" },
    { L"MATANZA", L"León", L"LA MATANZA DE ACENTEJO" },
    { L"TORRENT", L"Girona", L"TORRENT" },
    { L"URROZ", L"Navarra", L"URROZ-VILLA" },
    { L"RUGAT", L"Valencia/València", L"CASTELLÓ DE RUGAT" },
    { L"BENAGÉBER", L"Valencia/València", L"SAN ANTONIO DE BENAGÉBER" },
    { L"BIEL", L"Zaragoza", L"MORA DE RUBIELOS" },
    { L"DURUELO", L"Segovia", L"DURUELO DE LA SIERRA" },
    { L"MOHERNANDO", L"Guadalajara", L"ROBLEDILLO DE MOHERNANDO" },
    { L"AZARA", L"Huesca", L"MAZARAMBROZ" },
    { L"MARA", L"Zaragoza", L"MARACENA" },
    { L"VILLASBUENAS", L"Salamanca", L"VILLASBUENAS DE GATA" },
    { L"ZARZUELA", L"Cuenca", L"ZARZUELA DEL MONTE" },
    { L"CRISTÓBAL", L"Salamanca", L"SAN CRISTÓBAL DE LA LAGUNA" },
    { L"VIÑAS", L"Zamora", L"SAN CIBRAO DAS VIÑAS" },
    { L"ARAKALDO", L"Bizkaia", L"BARAKALDO" },
    { L"LANA", L"Navarra", L"CASTELLÓ DE LA PLANA" },
    { L"LLEDÓ", L"Teruel", L"ARENS DE LLEDÓ" },
    { L"ARANDILLA", L"Burgos", L"JARANDILLA DE LA VERA" },
    { L"ARAS", L"Navarra", L"CABAÑAS RARAS" },
    { L"PORTO", L"Zamora", L"PORTO DO SON" },
    { L"LA FRONTERA", L"Cuenca", L"JEREZ DE LA FRONTERA" },
    { L"CEREZO", L"Cáceres", L"CEREZO DE RÍO TIRÓN" },
    { L"HONTANAR", L"Toledo", L"HONTANARES DE ERESMA" },
    { L"LANTZ", L"Navarra", L"ALEGRÍA-DULANTZI" },
    { L"TORRELLA", L"Valencia/València", L"TORRELLAS" },
    { L"MOYA", L"Cuenca", L"MOYA" },
    { L"CAPILLA", L"Badajoz", L"ZARZA-CAPILLA" },
    { L"SANCTI-SPÍRITUS", L"Badajoz", L"SANCTI-SPÍRITUS" },
    { L"CUBEL", L"Zaragoza", L"CUBELLES" },
    { L"CENTENERA", L"Guadalajara", L"ALDEACENTENERA" },
    { L"REINA", L"Badajoz", L"TALAVERA DE LA REINA" },
    { L"IGLESIAS", L"Burgos", L"SAN MARTÍN DE VALDEIGLESIAS" },
    { L"CASTEJÓN", L"Cuenca", L"CASTEJÓN" },
    { L"SAN AGUSTÍN", L"Teruel", L"SAN AGUSTÍN DEL GUADALIX" },
    { L"ATEA", L"Zaragoza", L"BATEA" },
    { L"OIZ", L"Navarra", L"AOIZ/AGOITZ" },
    { L"SADA", L"Navarra", L"SADA" },
    { L"AGÓN", L"Zaragoza", L"ARRASATE/MONDRAGÓN" },
    { L"FUENTIDUEÑA", L"Segovia", L"FUENTIDUEÑA DE TAJO" },
    { L"AÍN", L"Castellón/Castelló", L"AÍNSA-SOBRARBE" },
    { L"ALMENDRA", L"Salamanca", L"ALMENDRALEJO" },
    { L"CASTROPONCE", L"Valladolid", L"MAIRE DE CASTROPONCE" },
    { L"FARRERA", L"Lleida", L"TORREFARRERA" },
    { L"COTILLAS", L"Albacete", L"LAS TORRES DE COTILLAS" },
    { L"RISCO", L"Badajoz", L"CASTELLANOS DE MORISCOS" },
    { L"LA FIGUERA", L"Tarragona", L"LA FONT DE LA FIGUERA" },
    { L"LA ZARZA", L"Valladolid", L"SANTA CRUZ DE LA ZARZA" },
    { L"PERALES", L"Palencia", L"PERALES DE TAJUÑA" },
    { L"ANAYA", L"Segovia", L"HONTANAYA" },
    { L"LOS OLMOS", L"Teruel", L"ARAS DE LOS OLMOS" },
    { L"TORRALBA", L"Cuenca", L"TORRALBA DE CALATRAVA" },
    { L"MATILLA DE LOS CAÑOS", L"Valladolid", L"MATILLA DE LOS CAÑOS DEL RÍO" },
    { L"SANDO", L"Salamanca", L"GUISANDO" },
    { L"VELILLA", L"Valladolid", L"VELILLA DE SAN ANTONIO" },
    { L"VILLANUEVA DE LOS INFANTES", L"Valladolid", L"VILLANUEVA DE LOS INFANTES" },
    { L"CERRALBO", L"Salamanca", L"LOS CERRALBOS" },
    { L"MURIEL", L"Valladolid", L"VILLAMURIEL DE CERRATO" },
    { L"JAVIER", L"Navarra", L"SAN JAVIER" },
    { L"MARTÍNEZ", L"Ávila", L"PEDRO MARTÍNEZ" },
    { L"VALDUNCIEL", L"Salamanca", L"CALZADA DE VALDUNCIEL" },
    { L"CORDOVILLA", L"Salamanca", L"CORDOVILLA LA REAL" },
    { L"BARCA", L"Soria", L"SANT ANDREU DE LA BARCA" },
    { L"MIRAMBEL", L"Teruel", L"BONREPÒS I MIRAMBELL" },
    { L"YANGUAS", L"Soria", L"YANGUAS DE ERESMA" },
    { L"BERCIAL", L"Segovia", L"BERCIAL DE ZAPARDIEL" },
    { L"SANTA COLOMA", L"La Rioja", L"SANTA COLOMA DE GRAMENET" },
    { L"LABAJOS", L"Segovia", L"SINLABAJOS" },
    { L"BOBADILLA", L"La Rioja", L"BOBADILLA DEL CAMPO" },
    { L"ORERA", L"Zaragoza", L"LA MORERA" },
    { L"RILLO", L"Teruel", L"VALDEMORILLO" },
    { L"SALILLAS", L"Huesca", L"SALILLAS DE JALÓN" },
    { L"LA ENCINA", L"Salamanca", L"BAÑOS DE LA ENCINA" },
    { L"PARACUELLOS", L"Cuenca", L"PARACUELLOS DE JARAMA" },
    { L"VILLAFLOR", L"Ávila", L"VILLAFLORES" },
    { L"EL POBO", L"Teruel", L"EL POBO DE DUEÑAS" },
    { L"FRESNEDILLA", L"Ávila", L"FRESNEDILLAS DE LA OLIVA" },
    { L"FRESNEDOSO", L"Salamanca", L"FRESNEDOSO DE IBOR" },
    { L"CAÑAS", L"La Rioja", L"VILLACAÑAS" },
    { L"VALDEAVELLANO", L"Guadalajara", L"VALDEAVELLANO DE TERA" },
    { L"EL CUERVO", L"Teruel", L"EL CUERVO DE SEVILLA" },
    { L"VALDENEBRO", L"Soria", L"VALDENEBRO DE LOS VALLES" },
    { L"GALLEGOS", L"Segovia", L"GALLEGOS DEL RÍO" },
    { L"JASA", L"Huesca", L"CASTEJÓN DE VALDEJASA" },
    { L"EL ARCO", L"Salamanca", L"FUENTE DEL ARCO" },
    { L"GAMONES", L"Zamora", L"TORREGAMONES" },
    { L"LA SERNA", L"Palencia", L"LA SERNA DEL MONTE" },
    { L"CABÓ", L"Lleida", L"ALCABÓN" },
    { L"SANSOL", L"Navarra", L"USANSOLO" },
    { L"BARBUÉS", L"Huesca", L"TORRES DE BARBUÉS" },
    { L"MATUTE", L"La Rioja", L"VEGAS DE MATUTE" },
    { L"PEDROSO", L"La Rioja", L"EL PEDROSO" },
    { L"PERALEJOS", L"Teruel", L"PERALEJOS DE ABAJO" },
    { L"UÑA", L"Cuenca", L"A CORUÑA" },
    { L"CONTRERAS", L"Burgos", L"COLLADO DE CONTRERAS" },
    { L"SALCE", L"Zamora", L"SALCEDA DE CASELAS" },
    { L"EL OLIVAR", L"Guadalajara", L"CAÑIZAR DEL OLIVAR" },
    { L"LA SAGRADA", L"Salamanca", L"CARBAJOSA DE LA SAGRADA" },
    { L"VADILLO", L"Soria", L"VADILLO DE LA GUAREÑA" },
    { L"BENQUERENCIA", L"Cáceres", L"BENQUERENCIA DE LA SERENA" },
    { L"ABANTO", L"Zaragoza", L"ABANTO Y CIÉRVANA-ABANTO ZIERBENA" },
    { L"MALPARTIDA", L"Salamanca", L"MALPARTIDA DE PLASENCIA" },
    { L"MUDÁ", L"Palencia", L"SAN CEBRIÁN DE MUDÁ" },
    { L"RÁBANOS", L"Burgos", L"HUERTA DE VALDECARÁBANOS" },
    { L"CILLÁN", L"Ávila", L"GARCILLÁN" },
    { L"MEDINILLA", L"Ávila", L"ALMEDINILLA" },
    { L"TORREHERMOSA", L"Zaragoza", L"GRANJA DE TORREHERMOSA" },
    { L"ARANCÓN", L"Soria", L"TARANCÓN" },
    { L"MONCALVILLO", L"Burgos", L"HORNOS DE MONCALVILLO" },
    { L"MORONTA", L"Salamanca", L"VILLAMORONTA" },
    { L"VILLACO", L"Valladolid", L"VILLACONEJOS" },
    { L"BUITRAGO", L"Soria", L"BUITRAGO DEL LOZOYA" },
    { L"ORÉS", L"Zaragoza", L"MORÉS" },
    { L"REBOLLO", L"Segovia", L"FUENTERREBOLLO" },
    { L"CAÑIZAR", L"Guadalajara", L"CAÑIZARES" },
    { L"CUBILLO", L"Segovia", L"CUBILLOS DEL SIL" },
    { L"DONJIMENO", L"Ávila", L"TORREDONJIMENO" },
    { L"PELAYOS", L"Salamanca", L"PELAYOS DE LA PRESA" },
    { L"NARROS", L"Soria", L"NARROS DE MATALAYEGUA" },
    { L"LA PEÑA", L"Salamanca", L"SANTIBÁÑEZ DE LA PEÑA" },
    { L"PESQUERA", L"Cantabria", L"PESQUERA DE DUERO" },
    { L"CARRASCOSA", L"Cuenca", L"CARRASCOSA DE HARO" },
    { L"PAREDES", L"Cuenca", L"PAREDES DE NAVA" },
    { L"BEZAS", L"Teruel", L"LAS CABEZAS DE SAN JUAN" },
    { L"AÑE", L"Segovia", L"LA BAÑEZA" },
    { L"CASASOLA", L"Ávila", L"CASASOLA DE ARIÓN" },
    { L"ARRES", L"Lleida", L"PARRES" },
    { L"OCO", L"Navarra", L"SOCOVOS" },
    { L"COSA", L"Teruel", L"PANTICOSA" },
    { L"VALDEMORA", L"León", L"VALDEMORALES" },
    { L"ABEZAMES", L"Zamora", L"CABEZAMESADA" },
    { L"ORCAJO", L"Zaragoza", L"HORCAJO DE SANTIAGO" },
    { L"RETUERTA", L"Burgos", L"RETUERTA DEL BULLAQUE" },
    { L"SAN FELICES", L"Soria", L"SAN FELICES DE BUELNA" },
    { L"CUBLA", L"Teruel", L"ALCUBLAS" },
    { L"EL MANZANO", L"Salamanca", L"SALINAS DEL MANZANO" },
    { L"MONTERRUBIO", L"Segovia", L"MONTERRUBIO DE LA SERENA" },
    { L"PRADO", L"Zamora", L"VILLA DEL PRADO" },
    { L"AYUELA", L"Palencia", L"TALAYUELA" },
    { L"ARIA", L"Navarra", L"LAS PALMAS DE GRAN CANARIA" },
    { L"VISTABELLA", L"Zaragoza", L"VISTABELLA DEL MAESTRAT" },
    { L"LA CUBA", L"Teruel", L"ALMONACID DE LA CUBA" },
    { L"MOLINILLO", L"Salamanca", L"SAN JUAN DEL MOLINILLO" },
    { L"SAN PELAYO", L"Valladolid", L"SAN PELAYO DE GUAREÑA" },
    { L"RAMIRO", L"Valladolid", L"GUADRAMIRO" },
    { L"TOBÍA", L"La Rioja", L"BAÑOS DE RÍO TOBÍA" },
    { L"OSEJA", L"Zaragoza", L"OSEJA DE SAJAMBRE" },
    { L"RIBOTA", L"Segovia", L"TORRALBA DE RIBOTA" },
    { L"RUBIALES", L"Teruel", L"PARADA DE RUBIALES" },
    { L"ARENILLAS", L"Soria", L"ARENILLAS DE RIOPISUERGA" },
    { L"FÍGOLS", L"Barcelona", L"FÍGOLS I ALINYÀ" },
    { L"FRESNEDA DE LA SIERRA", L"Cuenca", L"FRESNEDA DE LA SIERRA TIRÓN" },
    { L"LOMAS", L"Palencia", L"PALOMAS" },
    { L"CAVA", L"Lleida", L"VILADECAVALLS" },
    { L"ENCINAS", L"Segovia", L"ENCINAS REALES" },
    { L"VALLEJERA", L"Burgos", L"REVILLA VALLEJERA" },
    { L"TÓRTOLES", L"Ávila", L"TÓRTOLES DE ESGUEVA" },
    { L"REBOLLAR", L"Soria", L"REBOLLAR" },
    { L"CANALES", L"Ávila", L"CHOZAS DE CANALES" },
    { L"FONFRÍA", L"Teruel", L"FONFRÍA" },
    { L"JOSA", L"Teruel", L"CARBAJOSA DE LA SAGRADA" },
    { L"SELAS", L"Guadalajara", L"SALCEDA DE CASELAS" },
    { L"TEJADA", L"Burgos", L"ALDEATEJADA" },
    { L"HAZA", L"Burgos", L"HAZAS DE CESTO" },
    { L"AZUELO", L"Navarra", L"PALAZUELOS DE ERESMA" },
    { L"BERRUECO", L"Zaragoza", L"EL BERRUECO" },
    { L"PALO", L"Huesca", L"PALOS DE LA FRONTERA" },
    { L"PIQUERAS", L"Guadalajara", L"PIQUERAS DEL CASTILLO" },
    { L"POVEDA", L"Ávila", L"POVEDA DE LAS CINTAS" },
    { L"NOGUERAS", L"Teruel", L"ALBALATE DE LAS NOGUERAS" },
    { L"DOMINGO GARCÍA", L"Segovia", L"VILLAR DE DOMINGO GARCÍA" },
    { L"IRUELOS", L"Salamanca", L"CIRUELOS" },
    { L"OBÓN", L"Teruel", L"LOBÓN" },
    { L"RABANERA", L"La Rioja", L"RABANERA DEL PINAR" },
    { L"SOTILLO", L"Segovia", L"SOTILLO DE LA ADRADA" },
    { L"TOBAR", L"Burgos", L"TOBARRA" },
    { L"VILLAREJO", L"La Rioja", L"VILLAREJO DE SALVANÉS" },
    { L"BEA", L"Teruel", L"BEASAIN" },
    { L"GORMAZ", L"Soria", L"SAN ESTEBAN DE GORMAZ" },
    { L"TORRUBIA", L"Guadalajara", L"TORRUBIA DEL CAMPO" },
    { L"CUBILLA", L"Soria", L"ALCUBILLAS" },
    { L"AVELLANEDA", L"Ávila", L"ALCUBILLA DE AVELLANEDA" },
    { L"VALHERMOSO", L"Guadalajara", L"VALHERMOSO DE LA FUENTE" },
    { L"BASCUÑANA", L"Burgos", L"BASCUÑANA DE SAN PEDRO" },
    { L"REINOSO", L"Burgos", L"REINOSO DE CERRATO" },
    { L"HERRERÍA", L"Guadalajara", L"HERRERÍAS" },
    { L"SANTIUSTE", L"Guadalajara", L"SANTIUSTE DE SAN JUAN BAUTISTA" },
    { L"MONASTERIO", L"Guadalajara", L"MONASTERIO DE RODILLA" },
    { L"CARACENA", L"Soria", L"FRESNO DE CARACENA" },
    { L"ZARZOSA", L"La Rioja", L"ZARZOSA DE RÍO PISUERGA" },
    { L"BAÑUELOS", L"Guadalajara", L"BAÑUELOS DE BUREBA" },
    { L"VALDEPRADO", L"Soria", L"VALDEPRADO DEL RÍO" },
    { L"VILLARROYA", L"La Rioja", L"VILLARROYA DE LA SIERRA" },
};

// Every municipality of the shipped file, its whole name typed in lower case
// and searched: that municipality comes first, but for those above.
TEST(ShippedOrder, EveryTownsWholeNameFindsItFirst)
{
    const std::vector<Town> towns = shippedTowns();
    ASSERT_GT(towns.size(), 8000u);
    using Key = std::tuple<wxString, wxString, wxString>;
    std::set<Key> expected;
    for ( const Exception& e : kShownAfterALargerOne )
        expected.emplace(e.town, e.province, e.first);

    SearchWindow w(shipped());
    std::set<Key> seen;
    for ( const Town& t : towns )
    {
        w.type(asTyped(t.name));
        w.buscar();
        if ( w.value(2) == t.name && w.value(1) == t.province )
            continue;
        seen.emplace(t.name, t.province, w.value(2));
        EXPECT_GT(std::stol(utf8(w.value(6))), t.inhabitants)
            << utf8(t.name) << " (" << utf8(t.province) << ") shows " << utf8(w.value(2))
            << ", which is not larger";
    }
    for ( const Key& k : seen )
        EXPECT_TRUE(expected.count(k)) << utf8(std::get<0>(k)) << " (" << utf8(std::get<1>(k))
                                       << ") shows " << utf8(std::get<2>(k)) << " first";
    for ( const Key& k : expected )
        EXPECT_TRUE(seen.count(k)) << utf8(std::get<0>(k)) << " (" << utf8(std::get<1>(k))
                                   << ") no longer shows " << utf8(std::get<2>(k)) << " first";
}

} // anonymous namespace
