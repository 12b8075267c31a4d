// How a value is fitted to its room, as a person sees it: a name exactly as
// wide as its row kept at its size, two lines kept apart and within their
// row, a name too long even for two lines cut at its end and whole in its
// tooltip only while it is shown, the latitude clear of "Longitud", and the
// digits of the count and the coordinates whole inside their boxes.
#include "support.h"

#include <gtk/gtk.h>

#include <wx/tooltip.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace
{

// A test's name from its case's name and the desktop text's size in points.
const auto caseAtSize = [](const auto& info) {
    return std::string(std::get<0>(info.param).name) + "_Sans"
           + std::to_string(std::get<1>(info.param));
};

bool background(const wxImage& shot, int x, int y)
{
    return wxColour(shot.GetRed(x, y), shot.GetGreen(x, y), shot.GetBlue(x, y))
           == wxColour(255, 255, 176);
}

// ----------------------------------------------------------------------------
// two lines
// ----------------------------------------------------------------------------

// The ink of one glyph of a label, in pixels of the frame's client area,
// rounded out to the pixels it reaches into.
struct Glyph
{
    int line;
    int left, top, right, bottom; // right and bottom: the first pixel past it
};

std::vector<Glyph> glyphs(wxStaticText* label)
{
    const wxPoint at = drawnText(label)->origin;
    PangoLayout* layout = gtk_label_get_layout(GTK_LABEL(label->GetHandle()));
    std::vector<Glyph> out;
    int line = -1;
    const PangoLayoutLine* current = nullptr;
    PangoLayoutIter* it = pango_layout_get_iter(layout);
    do
    {
        const PangoLayoutLine* l = pango_layout_iter_get_line_readonly(it);
        if ( l != current )
        {
            current = l;
            ++line;
        }
        PangoRectangle ink{};
        pango_layout_iter_get_cluster_extents(it, &ink, nullptr);
        if ( ink.width > 0 && ink.height > 0 )
            out.push_back({ line, at.x + PANGO_PIXELS_FLOOR(ink.x),
                            at.y + PANGO_PIXELS_FLOOR(ink.y),
                            at.x + PANGO_PIXELS_CEIL(ink.x + ink.width),
                            at.y + PANGO_PIXELS_CEIL(ink.y + ink.height) });
    } while ( pango_layout_iter_next_cluster(it) );
    pango_layout_iter_free(it);
    return out;
}

struct TwoLineCase
{
    const char* name;
    std::wstring value;
    bool whole; // shown whole in two lines, else cut on one
};

const TwoLineCase kTwoLines[] = {
    // the shipped names that take two lines: the first with a tilde under the
    // first line's letters wherever it is broken
    { "NinoPerdido", L"LES ALQUERIES/ALQUERÍAS DEL NIÑO PERDIDO", true },
    { "Villarcayo", L"VILLARCAYO DE MERINDAD DE CASTILLA LA VIEJA", true },
    { "Raspeig", L"SANT VICENT DEL RASPEIG/SAN VICENTE DEL RASPEIG", true },
    { "Lozoya", L"GARGANTILLA DEL LOZOYA Y PINILLA DE BUITRAGO", true },
    // made up: accents that lower the label over tails at the foot of the
    // row, and tails right over accents
    { "AccentsOverTails", L"SANTA MARÍA DE LA ALAMEDA Y VILLANUEVA DE QUEJIGO", true },
    { "TailsOverAccents", L"ÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇ ÁÁÁÁÁÁÁÁÁÁÁÁÁÁÁÁÁÁ", true },
};

void PrintTo(const TwoLineCase& c, std::ostream* os)
{
    *os << c.name;
}

class TwoLines : public ::testing::TestWithParam<std::tuple<TwoLineCase, int>>
{
};

// The town's row runs from its caption's top to the next row's caption.
TEST_P(TwoLines, KeepAPixelApartAndWithinTheirRow)
{
    const TwoLineCase& c = std::get<0>(GetParam());
    const int points = std::get<1>(GetParam());
    const Desktop desktop(points, 1);
    SearchWindow w(recordWith(2, c.value));
    MiFrame* frame = w.frame();
    frame->Show();
    settle();
    std::vector<std::pair<wxWindow*, wxPoint>> before;
    for ( wxWindow* child : frame->GetChildren() )
        before.emplace_back(child, child->GetPosition());
    w.buscar();
    settleFrames();

    // the name moves within its label, and no control from its place
    for ( const auto& [child, at] : before )
        EXPECT_EQ(child->GetPosition(), at) << utf8(child->GetName()) << " moved";
    auto* label = control<wxStaticText>(frame, "ID_STATICTEXT16");
    const DrawnText d = *drawnText(label);
    EXPECT_GE(d.ink.GetTop(), label->GetRect().GetTop()) << "drawn above its label";
    EXPECT_LE(d.ink.GetBottom(), label->GetRect().GetBottom()) << "drawn below its label";
    ASSERT_EQ(d.lines, c.whole ? 2 : 1);
    EXPECT_EQ(d.ellipsized, !c.whole);
    EXPECT_NEAR(label->GetFont().GetFractionalPointSize(), 8 * std::max(points, 10) / 10.0, 0.01)
        << "not at the window's smallest size";
    const int top = control<wxWindow>(frame, "ID_STATICTEXT5")->GetPosition().y;
    const int below = control<wxWindow>(frame, "ID_STATICTEXT6")->GetPosition().y;
    EXPECT_GE(d.ink.GetTop(), top) << "above its row";
    EXPECT_LT(d.ink.GetBottom(), below) << "in the row below";
    if ( !c.whole )
        return;

    // wherever a glyph of the first line stands over or beside one of the
    // second, their ink a row apart, and a row of background pixels there
    const wxImage shot = screenshot(frame);
    ASSERT_TRUE(shot.IsOk());
    const std::vector<Glyph> all = glyphs(label);
    for ( const Glyph& a : all )
        for ( const Glyph& b : all )
        {
            const int left = std::max(a.left, b.left) - 1;
            const int right = std::min(a.right, b.right) + 1;
            if ( a.line != 0 || b.line != 1 || left >= right )
                continue;
            SCOPED_TRACE("over x " + std::to_string(left) + ".." + std::to_string(right));
            EXPECT_GE(b.top - a.bottom, 1) << "no row between the lines' ink";
            bool apart = false;
            for ( int y = a.bottom; y < b.top && !apart; ++y )
            {
                apart = true;
                for ( int x = left; x < right; ++x )
                    apart = apart && background(shot, x, y);
            }
            EXPECT_TRUE(apart) << "no row of background between " << a.bottom << " and " << b.top;
        }
}

INSTANTIATE_TEST_SUITE_P(Names, TwoLines,
                         ::testing::Combine(::testing::ValuesIn(kTwoLines),
                                            ::testing::Values(10, 14)),
                         caseAtSize);

// ----------------------------------------------------------------------------
// too long even for two lines
// ----------------------------------------------------------------------------

// The part of a label's one line that its ellipsis stands for, as byte
// offsets into its text; none when nothing is left out.
std::pair<int, int> leftOut(wxStaticText* label)
{
    PangoLayout* layout = gtk_label_get_layout(GTK_LABEL(label->GetHandle()));
    const char* text = pango_layout_get_text(layout);
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
    for ( GSList* r = line->runs; r; r = r->next )
    {
        const auto* run = static_cast<PangoLayoutRun*>(r->data);
        // the ellipsis: one glyph for every character it replaces
        const long chars = g_utf8_strlen(text + run->item->offset, run->item->length);
        if ( run->glyphs->num_glyphs < chars )
            return { run->item->offset, run->item->offset + run->item->length };
    }
    return { -1, -1 };
}

std::string tooltipShown(wxWindow* w)
{
    GtkWidget* widget = GTK_WIDGET(w->GetHandle());
    if ( !gtk_widget_get_has_tooltip(widget) )
        return "";
    gchar* tip = gtk_widget_get_tooltip_text(widget);
    std::string out = tip ? tip : "";
    g_free(tip);
    return out;
}

TEST(TooLong, IsCutAtItsEndAndWholeInItsTooltipWhileItIsShown)
{
    const std::wstring tooLong = L"VILLANUEVA DE LA TORRE DEL CONDE DE LAS CUATRO VILLAS DEL VALLE "
                                 L"DE ABAJO Y DE LA SIERRA DEL NORTE";
    SearchWindow w(recordWith(2, tooLong) + recordWith(2, L"VILLADIEGO")
                   + recordWith(2, L"VILLARCAYO DE MERINDAD DE CASTILLA LA VIEJA"));
    MiFrame* frame = w.frame();
    frame->Show();
    settle();
    auto* label = control<wxStaticText>(frame, "ID_STATICTEXT16");

    w.buscar();
    settleFrames();
    ASSERT_TRUE(drawnText(label)->ellipsized);
    const auto [from, to] = leftOut(label);
    EXPECT_GT(from, 0) << "its start is left out";
    EXPECT_EQ(to, int(utf8(tooLong).size())) << "the ellipsis stands before its end";
    EXPECT_EQ(tooltipShown(label), utf8(tooLong));

    // a short name, then two lines: the long name's tooltip goes with it
    for ( const wchar_t* next : { L"VILLADIEGO", L"VILLARCAYO DE MERINDAD DE CASTILLA LA VIEJA" } )
    {
        SCOPED_TRACE(utf8(next));
        w.siguiente();
        settleFrames();
        ASSERT_EQ(label->GetLabelText(), next);
        EXPECT_FALSE(drawnText(label)->ellipsized);
        EXPECT_EQ(leftOut(label).first, -1);
        EXPECT_EQ(label->GetToolTip(), nullptr);
        EXPECT_EQ(tooltipShown(label), "");
    }
}

// ----------------------------------------------------------------------------
// the coordinates
// ----------------------------------------------------------------------------

struct CoordinateCase
{
    const char* name;
    const char* latitude;
    const char* longitude;
    const char* shown; // in the coordinate box
};

const CoordinateCase kCoordinates[] = {
    { "Madrid", "40,408412", "-3,687601", "40.408412,-3.687601" },
    { "Hierro", "27,808610", "-17,915250", "27.808610,-17.915250" },
    { "Shipped", "43,74035", "-17,99838", "43.74035,-17.99838" },
};

void PrintTo(const CoordinateCase& c, std::ostream* os)
{
    *os << c.name;
}

class Coordinates : public ::testing::TestWithParam<std::tuple<CoordinateCase, int>>
{
};

TEST_P(Coordinates, AreWholeAndClearOfLongitud)
{
    const CoordinateCase& c = std::get<0>(GetParam());
    const Desktop desktop(std::get<1>(GetParam()), 1);
    SearchWindow w(std::string("C:P:T:") + c.latitude + ":" + c.longitude + ":1:2:3:4\n");
    MiFrame* frame = w.frame();
    frame->Show();
    settle();
    w.buscar();
    settleFrames();
    const double factor = frame->GetClientSize().x / 350.0;

    // the latitude keeps the window's margin before "Longitud", as the
    // captions keep it from the window's edge
    auto* latitude = control<wxStaticText>(frame, "ID_STATICTEXT17");
    ASSERT_EQ(utf8(latitude->GetLabelText()), c.latitude);
    const DrawnText lat = *drawnText(latitude);
    const int longitud = control<wxWindow>(frame, "ID_STATICTEXT7")->GetPosition().x;
    EXPECT_GE(longitud - (lat.logical.GetRight() + 1), std::lround(8 * factor) - 1)
        << "ends at " << lat.logical.GetRight() << ", \"Longitud\" at " << longitud;

    auto* box = control<wxTextCtrl>(frame, "ID_TEXTCTRL1");
    ASSERT_EQ(utf8(box->GetValue()), c.shown);
    const DrawnText d = *drawnText(box);
    EXPECT_TRUE(d.inside.Contains(d.logical))
        << "cut: drawn at " << d.logical.x << ".." << d.logical.GetRight() << " in " << d.inside.x
        << ".." << d.inside.GetRight();
}

INSTANTIATE_TEST_SUITE_P(Fields, Coordinates,
                         ::testing::Combine(::testing::ValuesIn(kCoordinates),
                                            ::testing::Values(10, 14)),
                         caseAtSize);

// ----------------------------------------------------------------------------
// the count box under a theme's borders
// ----------------------------------------------------------------------------

// Entries with borders as wide as a theme may give them, while it lives.
class EntryBorders
{
public:
    explicit EntryBorders(int pixels)
    {
        if ( pixels <= 0 )
            return;
        m_css = gtk_css_provider_new();
        const std::string css = "entry { border-width: " + std::to_string(pixels) + "px; }";
        gtk_css_provider_load_from_data(m_css, css.c_str(), -1, nullptr);
        gtk_style_context_add_provider_for_screen(gdk_screen_get_default(),
                                                  GTK_STYLE_PROVIDER(m_css),
                                                  GTK_STYLE_PROVIDER_PRIORITY_SETTINGS);
    }
    ~EntryBorders()
    {
        if ( !m_css )
            return;
        gtk_style_context_remove_provider_for_screen(gdk_screen_get_default(),
                                                     GTK_STYLE_PROVIDER(m_css));
        g_object_unref(m_css);
    }
    EntryBorders(const EntryBorders&) = delete;
    EntryBorders& operator=(const EntryBorders&) = delete;

private:
    GtkCssProvider* m_css = nullptr;
};

class CountInBorders : public ::testing::TestWithParam<std::tuple<int, int>>
{
};

TEST_P(CountInBorders, KeepsItsDigitsOffTheBorder)
{
    const EntryBorders borders(std::get<0>(GetParam()));
    const int count = std::get<1>(GetParam());
    SearchWindow w("");
    MiFrame* frame = w.frame();
    frame->Show();
    settle();
    auto* siguiente = control<wxWindow>(frame, "ID_BUTTON2");
    const wxRect home = control<wxWindow>(frame, "ID_TEXTCTRL3")->GetRect();
    const wxPoint nextHome = siguiente->GetPosition();
    encontrados = count;
    frame->mostrarCuenta();
    settleFrames();

    auto* box = control<wxTextCtrl>(frame, "ID_TEXTCTRL3");
    const DrawnText d = *drawnText(box);
    ASSERT_EQ(d.text, std::to_string(count));
    GtkStyleContext* style = gtk_widget_get_style_context(GTK_WIDGET(box->GetHandle()));
    GtkBorder padding{};
    gtk_style_context_get_padding(style, gtk_style_context_get_state(style), &padding);
    wxRect room = d.inside;
    room.x += padding.left;
    room.width -= padding.left + padding.right;
    EXPECT_TRUE(room.Contains(d.logical))
        << "drawn at " << d.logical.x << ".." << d.logical.GetRight() << " in " << room.x << ".."
        << room.GetRight() << " inside the border and padding";
    EXPECT_TRUE(d.inside.Contains(d.ink)) << "cut";
    // centred in its height, as the other boxes' texts are
    EXPECT_LE(std::abs(2 * d.logical.y + d.logical.height - 2 * d.inside.y - d.inside.height), 2)
        << "drawn at " << d.logical.y << ".." << d.logical.GetBottom() << " in " << d.inside.y
        << ".." << d.inside.GetBottom();
    // up to six digits, in the theme's own borders, the box and Siguiente
    // where they stood
    if ( count < 1000000 && std::get<0>(GetParam()) == 0 )
    {
        EXPECT_EQ(box->GetRect(), home);
        EXPECT_EQ(siguiente->GetPosition(), nextHome);
    }
    EXPECT_LE(box->GetRect().GetRight() + 1, siguiente->GetPosition().x) << "over Siguiente";
}

INSTANTIATE_TEST_SUITE_P(Themes, CountInBorders,
                         ::testing::Combine(::testing::Values(0, 3),
                                            ::testing::Values(7089, 12345, 99999, 654321, 1000000,
                                                              87177177)),
                         [](const auto& info) {
                             return "Border" + std::to_string(std::get<0>(info.param)) + "_"
                                    + std::to_string(std::get<1>(info.param));
                         });

} // anonymous namespace
