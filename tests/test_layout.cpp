// Every text read whole: the window grown with the desktop's text, and values
// too wide for their room drawn in a smaller size or in two lines. The
// desktop's font and text scaling are set in process, through GTK's own
// settings, as a desktop sets them; ctest runs these again under other
// fonts, GDK_DPI_SCALE and GDK_SCALE.
#include "support.h"

#include <gtk/gtk.h>

#include <wx/fontutil.h>
#include <wx/statbmp.h>
#include <wx/tooltip.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

namespace
{

std::string show(const wxRect& r)
{
    std::ostringstream out;
    out << "(" << r.x << "," << r.y << " " << r.width << "x" << r.height << ")";
    return out.str();
}

// What a text covers of the window, for the texts drawn beside it: a
// label's text box, or a box's or a button's whole face.
std::optional<wxRect> covers(wxWindow* w)
{
    if ( dynamic_cast<wxStaticBitmap*>(w) )
        return std::nullopt; // the logo, drawn under the maker's page by design
    if ( dynamic_cast<wxStaticText*>(w) )
        return drawnText(w)->logical;
    return w->GetRect();
}

// Every text whole, inside its control and the client area, and none drawn
// over another control; the labels named in cut may end in an ellipsis.
void expectReadable(wxWindow* frame, const std::set<std::string>& cut = {})
{
    const wxRect client(wxPoint(0, 0), frame->GetClientSize());
    const auto texts = drawnTexts(frame);
    for ( const auto& [c, d] : texts )
    {
        if ( d.text.empty() )
            continue;
        SCOPED_TRACE(utf8(c->GetName()) + " \"" + d.text + "\" at " + show(d.logical));
        EXPECT_TRUE(d.inside.Contains(d.logical)) << "outside its control " << show(d.inside);
        EXPECT_TRUE(client.Contains(d.logical)) << "outside the window " << show(client);
        if ( !cut.count(utf8(c->GetName())) )
        {
            EXPECT_FALSE(d.ellipsized) << "cut";
        }
        for ( wxWindow* other : frame->GetChildren() )
        {
            const auto area = covers(other);
            if ( other == c || !area || d.ink.IsEmpty() )
                continue;
            EXPECT_FALSE(d.ink.Intersects(*area))
                << "runs over " << utf8(other->GetName()) << " " << show(*area);
        }
    }
}

// ----------------------------------------------------------------------------
// larger desktop text
// ----------------------------------------------------------------------------

struct DesktopCase
{
    const char* name;
    int points;   // of the desktop's font
    double scale; // of its text, as GDK_DPI_SCALE
};

const DesktopCase kDesktops[] = {
    // a desktop's font smaller than the usual leaves the layout at its own size
    { "Sans8", 8, 1 },        { "Sans10", 10, 1 },    { "Sans12", 12, 1 },
    { "Sans14", 14, 1 },      { "Sans16", 16, 1 },    { "Scaled125", 10, 1.25 },
    { "Scaled150", 10, 1.5 }, { "Scaled200", 10, 2 },
};

// The widest value of the shipped file in each field, together, and a town
// with every field of the usual width.
const char kWidest[] =
    "Comunidad Foral de Navarra:Santa Cruz de Tenerife:"
    "SANT VICENT DEL RASPEIG/SAN VICENTE DEL RASPEIG:43,74035:-17,99838:1695:3422416:"
    "1602924:1819492\n"
    "Aragón:Zaragoza:VALMADRID:41,44446:-0,88354:523:127:75:52\n";

void PrintTo(const DesktopCase& c, std::ostream* os)
{
    *os << c.name;
}

class DesktopText : public ::testing::TestWithParam<DesktopCase>
{
};

TEST_P(DesktopText, EveryTextIsWholeAndClearOfTheOthers)
{
    const DesktopCase& c = GetParam();
    const Desktop desktop(c.points, c.scale);
    SearchWindow w(kWidest);
    MiFrame* frame = w.frame();
    frame->Show();
    settleFrames();

    // fixed, at the size the text asked for
    const wxSize fixed = frame->GetMinSize();
    EXPECT_EQ(frame->GetMaxSize(), fixed);
    EXPECT_EQ(frame->GetSize(), fixed);
    EXPECT_GE(fixed.x, 350);
    if ( c.points > 10 || c.scale > 1 )
    {
        EXPECT_GT(fixed.x, 350) << "the window did not grow with the text";
    }
    // every position and size grown by the one factor of the frame's width,
    // and rounded to the nearest pixel: the factors that round each length
    // as it is have one in common
    const double factor = fixed.x / 350.0;
    EXPECT_NEAR(fixed.y, 434 * factor, 1);
    double lowest = 0, highest = 1e9;
    const auto grown = [&](int length, int shown) {
        lowest = std::max(lowest, (shown - 0.5) / length);
        highest = std::min(highest, (shown + 0.5) / length);
    };
    grown(350, fixed.x);
    grown(434, fixed.y);
    for ( const ControlRow& row : kControls )
    {
        SCOPED_TRACE(row.name);
        wxWindow* ctl = control<wxWindow>(frame, row.name);
        EXPECT_NEAR(ctl->GetPosition().x, row.x * factor, 1);
        EXPECT_NEAR(ctl->GetPosition().y, row.y * factor, 1);
        grown(row.x, ctl->GetPosition().x);
        grown(row.y, ctl->GetPosition().y);
        if ( row.w > 0 && !dynamic_cast<wxStaticText*>(ctl) )
        {
            EXPECT_NEAR(ctl->GetSize().x, row.w * factor, 1);
            EXPECT_NEAR(ctl->GetSize().y, row.h * factor, 1);
            grown(row.w, ctl->GetSize().x);
            grown(row.h, ctl->GetSize().y);
        }
        // the faces of the layout's own sizes grow with the desktop's font
        if ( row.points )
        {
            EXPECT_NEAR(ctl->GetFont().GetFractionalPointSize(),
                        row.points * std::max(10, c.points) / 10.0, 0.01);
        }
    }

    EXPECT_LE(lowest, highest) << "no one factor gives every length, rounded";

    {
        SCOPED_TRACE("before a search");
        expectReadable(frame);
    }
    w.type(L"raspeig");
    w.buscar();
    settleFrames();
    {
        SCOPED_TRACE("the widest values");
        expectReadable(frame);
        // no value smaller than the window's smallest texts, which grow with
        // the desktop's font as the others do
        for ( int k = 0; k < 9; ++k )
        {
            const wxStaticText* label = valueLabel(frame, k);
            EXPECT_GE(label->GetFont().GetFractionalPointSize(),
                      8 * std::max(10, c.points) / 10.0 - 0.01)
                << label->GetName();
        }
    }
    w.type(L"valmadrid");
    w.buscar();
    settleFrames();
    {
        SCOPED_TRACE("a town of the usual width");
        expectReadable(frame);
    }
    encontrados = 2147483647;
    frame->mostrarCuenta();
    settleFrames();
    {
        SCOPED_TRACE("the largest count");
        expectReadable(frame);
    }
}

INSTANTIATE_TEST_SUITE_P(Desktops, DesktopText, ::testing::ValuesIn(kDesktops),
                         [](const auto& info) { return std::string(info.param.name); });

// ----------------------------------------------------------------------------
// names wider than their room
// ----------------------------------------------------------------------------

struct NameCase
{
    const char* name;
    std::wstring value;
    bool cut; // too long even for two lines at the smallest size
};

const NameCase kNames[] = {
    { "Short", L"ÁVILA", false },
    // the widest of the shipped file's communities, provinces and towns
    { "WidestCommunity", L"Comunidad Foral de Navarra", false },
    { "WidestProvince", L"Santa Cruz de Tenerife", false },
    { "WidestTown", L"SANT VICENT DEL RASPEIG/SAN VICENTE DEL RASPEIG", false },
    { "LongTown", L"GARGANTILLA DEL LOZOYA Y PINILLA DE BUITRAGO", false },
    { "LongTownAccents", L"SANTA MARÍA DE GUÍA DE GRAN CANARIA", false },
    { "LongTownNoSpace", L"LIZOAIN-ARRIASGOITI/LIZOAINIBAR-ARRIASGOITI", false },
    // shipped towns exactly as wide as the row at a size
    { "ExactlyAsWide", L"LAS CABEZAS DE SAN JUAN", false },
    { "ExactlyAsWideToo", L"VILLAMANRIQUE DE LA CONDESA", false },
    // made up: no place to break a line, an ampersand, and far too long
    { "NoBreak", std::wstring(36, L'M'), false },
    { "Ampersand", L"PRUEBAS & ENSAYOS DE LA VILLA DEL VALLE DE ARRIBA", false },
    { "TooLong",
      L"VILLANUEVA DE LA TORRE DEL CONDE DE LAS CUATRO VILLAS DEL VALLE DE ABAJO Y DE "
      L"LA SIERRA DEL NORTE",
      true },
};

void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << c.name;
}

class Names : public ::testing::TestWithParam<std::tuple<NameCase, int>>
{
};

TEST_P(Names, AreDrawnWholeInTheirRow)
{
    const NameCase& c = std::get<0>(GetParam());
    const int k = std::get<1>(GetParam());
    SearchWindow w(recordWith(k, c.value));
    auto* label = valueLabel(w.frame(), k);
    // before any value, the label has its own face
    const double own = label->GetFont().GetFractionalPointSize();
    w.frame()->Show();
    settle();
    w.buscar();
    settleFrames();

    // a screen reader reads the whole value
    EXPECT_EQ(label->GetLabelText(), c.value);
    EXPECT_EQ(accessibleName(label), utf8(c.value));

    const double points = label->GetFont().GetFractionalPointSize();
    EXPECT_GE(points, 8) << "smaller than the window's smallest texts";
    EXPECT_LE(points, own);
    // the name rows reach the window's edge
    const int room = w.frame()->GetClientSize().x - label->GetPosition().x;
    const auto oneLine = [&](double size) {
        wxFont f = label->GetFont();
        f.SetFractionalPointSize(size);
        int width = 0;
        label->GetTextExtent(c.value, &width, nullptr, nullptr, nullptr, &f);
        return width;
    };
    const DrawnText d = *drawnText(label);
    const wxToolTip* tip = label->GetToolTip();
    if ( c.cut )
    {
        EXPECT_TRUE(d.ellipsized);
        EXPECT_EQ(points, 8);
        ASSERT_NE(tip, nullptr) << "the whole name is nowhere to be seen";
        EXPECT_EQ(tip->GetTip(), c.value);
    }
    else
    {
        EXPECT_FALSE(d.ellipsized);
        EXPECT_EQ(tip, nullptr);
        ASSERT_LE(d.lines, 2);
        if ( d.lines == 1 )
        {
            // the largest size that holds it on one line
            EXPECT_LE(oneLine(points), room);
            if ( points < own )
            {
                EXPECT_GT(oneLine(points + 1), room) << "it fits one size larger";
            }
        }
        else
        {
            EXPECT_EQ(points, 8);
            EXPECT_GT(oneLine(8), room) << "two lines for a name that fits on one";
        }
    }
    expectReadable(w.frame(), c.cut ? std::set<std::string>{ utf8(label->GetName()) }
                                    : std::set<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Rows, Names,
                         ::testing::Combine(::testing::ValuesIn(kNames),
                                            ::testing::Values(0, 1, 2)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_field"
                                    + std::to_string(std::get<1>(info.param));
                         });

// ----------------------------------------------------------------------------
// the shipped file
// ----------------------------------------------------------------------------

// What a value label shows as it stands: its text in its font and its
// lines' spacing, broken to its width. Laid out here, as GTK will, without
// waiting for GTK to draw each of eight thousand towns.
struct LaidOut
{
    wxRect logical, ink;
    int lines;
};

LaidOut laidOut(wxStaticText* label)
{
    GtkWidget* w = GTK_WIDGET(label->GetHandle());
    std::string text = utf8(label->GetLabelText());
    // the newline that the last field keeps draws an empty line of its own
    const bool newline = !text.empty() && text.back() == '\n';
    PangoLayout* layout = pango_layout_new(gtk_widget_get_pango_context(w));
    pango_layout_set_font_description(layout, label->GetFont().GetNativeFontInfo()->description);
    pango_layout_set_attributes(layout, gtk_label_get_attributes(GTK_LABEL(w)));
    pango_layout_set_width(layout, label->GetSize().x * PANGO_SCALE);
    pango_layout_set_wrap(layout, gtk_label_get_line_wrap_mode(GTK_LABEL(w)));
    pango_layout_set_text(layout, text.c_str(), -1);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    const wxPoint at = label->GetPosition();
    const LaidOut s{ wxRect(at.x + logical.x, at.y + logical.y, logical.width, logical.height),
                     wxRect(at.x + ink.x, at.y + ink.y, ink.width, ink.height),
                     pango_layout_get_line_count(layout) - (newline ? 1 : 0) };
    g_object_unref(layout);
    return s;
}

// For each value label: what its value must end before, on its row (none:
// the window's edge), and the row below it.
const std::pair<const char*, const char*> kBeside[9] = {
    { nullptr, "ID_STATICTEXT15" }, { nullptr, "ID_STATICTEXT16" },
    { nullptr, "ID_STATICTEXT6" },  { "ID_STATICTEXT7", "ID_STATICTEXT8" },
    { nullptr, "ID_TEXTCTRL1" },    { nullptr, "ID_STATICTEXT20" },
    { nullptr, "ID_STATICTEXT21" }, { nullptr, "ID_STATICTEXT22" },
    { nullptr, "ID_TEXTCTRL2" },
};

TEST(ShippedFile, EveryValueOfEveryTownIsReadWhole)
{
    SearchWindow w(readFile(TESVILO_DATA "/tesvilo0.txt"));
    MiFrame* frame = w.frame();
    frame->Show();
    settle();
    wxStaticText* labels[9];
    double own[9];
    for ( int k = 0; k < 9; ++k )
    {
        labels[k] = valueLabel(frame, k);
        own[k] = labels[k]->GetFont().GetFractionalPointSize();
    }
    w.buscar(); // with no key: every town
    const long towns = std::stol(utf8(w.count()));
    ASSERT_GT(towns, 8000);

    // where each value must end, beside and below: the same for every town
    int end[9], bottom[9];
    for ( int k = 0; k < 9; ++k )
    {
        const auto& [beside, below] = kBeside[k];
        end[k] =
            beside ? control<wxWindow>(frame, beside)->GetPosition().x : frame->GetClientSize().x;
        bottom[k] = control<wxWindow>(frame, below)->GetPosition().y;
    }

    std::map<double, int> smaller; // towns whose name took a smaller size, by size
    int twoLines = 0;
    for ( long i = 0; i < towns && !HasFailure(); ++i )
    {
        if ( i > 0 )
            w.siguiente();
        for ( int k = 0; k < 9; ++k )
        {
            wxStaticText* label = labels[k];
            const LaidOut s = laidOut(label);
            // said only when a check fails: 73,000 values are looked at
            const auto what = [&] {
                return utf8(label->GetName()) + " \"" + utf8(label->GetLabelText()) + "\" at "
                       + show(s.logical);
            };
            GtkLabel* l = GTK_LABEL(label->GetHandle());
            const double points = label->GetFont().GetFractionalPointSize();
            EXPECT_EQ(gtk_label_get_ellipsize(l), PANGO_ELLIPSIZE_NONE) << "cut: " << what();
            EXPECT_LE(s.lines, 2) << what();
            EXPECT_GE(points, 8) << what();
            EXPECT_LE(s.logical.GetRight(), end[k] - 1)
                << "runs over what stands beside it: " << what();
            EXPECT_LE(s.ink.GetBottom(), bottom[k] - 1) << "runs into the row below: " << what();
            if ( k == 2 && s.lines == 2 )
                ++twoLines;
            else if ( k == 2 && points < own[k] )
                ++smaller[points];
        }
    }
    std::printf("of %ld towns, names in two lines: %d; in a smaller size:", towns, twoLines);
    for ( const auto& [points, n] : smaller )
        std::printf(" %d at %g pt", n, points);
    std::printf("\n");
}

// ----------------------------------------------------------------------------
// the faces a ctest run asks for
// ----------------------------------------------------------------------------

// The family fontconfig gives for a name, as the toolkit's text is drawn.
std::string family(const char* name)
{
    PangoFontMap* map = pango_cairo_font_map_get_default();
    PangoContext* context = pango_font_map_create_context(map);
    PangoFontDescription* asked = pango_font_description_from_string(name);
    PangoFont* font = pango_font_map_load_font(map, context, asked);
    PangoFontDescription* got = pango_font_describe(font);
    std::string out = pango_font_description_get_family(got);
    pango_font_description_free(got);
    g_object_unref(font);
    pango_font_description_free(asked);
    g_object_unref(context);
    return out;
}

// A run under other fonts (TESVILO_SANS, TESVILO_MONO: the family that
// "Sans" and "Monospace" are to give) tests what it says only where those
// fonts are installed.
TEST(Faces, AreTheOnesTheRunAsksFor)
{
    const char* sans = std::getenv("TESVILO_SANS");
    const char* mono = std::getenv("TESVILO_MONO");
    if ( !sans && !mono )
        GTEST_SKIP() << "the desktop's own fonts";
    if ( sans )
    {
        EXPECT_EQ(family("Sans 10"), sans);
        EXPECT_EQ(family("Sans Bold 12"), sans);
    }
    if ( mono )
    {
        EXPECT_EQ(family("Monospace 8"), mono);
    }
}

} // anonymous namespace
