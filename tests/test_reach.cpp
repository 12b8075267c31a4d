// What a person sees and reaches: the whole count in its box, text that can
// be read on the yellow under any theme, the keyboard's first stop, and the
// names a screen reader gives the boxes and values. The theme tests also run
// under GTK_THEME=Adwaita:dark (ctest's dark_theme).
#include "colores.h"
#include "support.h"

#include <gtk/gtk.h>

#include <wx/statbmp.h>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace
{

using tesvilo::contrastar;
using tesvilo::contraste;
using tesvilo::CONTRASTE_MINIMO;
using tesvilo::FONDO;

bool darkTheme()
{
    const char* theme = std::getenv("GTK_THEME");
    return theme && std::string(theme).find(":dark") != std::string::npos;
}

GtkWidget* widget(wxWindow* frame, const char* name)
{
    return GTK_WIDGET(control<wxWindow>(frame, name)->GetHandle());
}

class Shown : public ::testing::Test
{
protected:
    explicit Shown(const std::string& records = "C:P:MADRID:40,4:-3,7:657:3223334::\n") : w(records)
    {
        w.frame()->Show();
        settleFrames();
    }

    SearchWindow w;
};

// ----------------------------------------------------------------------------
// the count box
// ----------------------------------------------------------------------------

// Where GTK draws the count box's text, against the box's inside.
struct Drawn
{
    std::string text;
    int left, right; // of the digits' ink, in the box's coordinates
    int start;       // of the text's box
    int insideLeft, insideRight;
    int padding; // between the inside and the text, each side
};

Drawn drawn(wxWindow* frame)
{
    GtkWidget* box = widget(frame, "ID_TEXTCTRL3");
    PangoLayout* layout = gtk_entry_get_layout(GTK_ENTRY(box));
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    int x = 0, y = 0;
    gtk_entry_get_layout_offsets(GTK_ENTRY(box), &x, &y);
    GtkStyleContext* style = gtk_widget_get_style_context(box);
    GtkBorder border{}, padding{};
    gtk_style_context_get_border(style, gtk_style_context_get_state(style), &border);
    gtk_style_context_get_padding(style, gtk_style_context_get_state(style), &padding);
    return { pango_layout_get_text(layout),
             x + ink.x,
             x + ink.x + ink.width,
             x + logical.x,
             border.left,
             gtk_widget_get_allocated_width(box) - border.right,
             padding.left };
}

struct CountCase
{
    int count;
    // a short count: drawn at the theme's own size, whatever the faces
    bool themeSize;
};

void PrintTo(const CountCase& c, std::ostream* os)
{
    *os << c.count;
}

class CountBox : public ::testing::TestWithParam<CountCase>
{
};

TEST_P(CountBox, ShowsEveryDigitInsideTheBox)
{
    const CountCase& c = GetParam();
    // as many records of eight colons as the count to show, up to a million;
    // beyond, the count the search would have made
    const bool searched = c.count <= 1000000;
    std::string records;
    for ( int i = 0; i < (searched ? c.count : 1); ++i )
        records += "::::::::\n";
    SearchWindow w(records);
    w.frame()->Show();
    settle();
    auto* box = control<wxTextCtrl>(w.frame(), "ID_TEXTCTRL3");
    auto* next = control<wxWindow>(w.frame(), "ID_BUTTON2");
    const wxRect home = box->GetRect();
    const wxRect nextHome = next->GetRect();
    if ( searched )
    {
        w.buscar();
    }
    else
    {
        encontrados = c.count;
        w.frame()->mostrarCuenta();
    }
    settleFrames();

    const wxString expected = wxString::Format("%d", c.count);
    ASSERT_EQ(w.count(), expected);
    const Drawn d = drawn(w.frame());
    EXPECT_EQ(d.text, expected.utf8_string());
    EXPECT_GE(d.left, d.insideLeft) << "the first digit is cut";
    EXPECT_LE(d.right, d.insideRight) << "the last digit is cut";
    // from the left, as a read-only box draws its text
    EXPECT_EQ(d.start, d.insideLeft + d.padding);

    // what the digits need at a size within a padding: their width, the
    // padding and the borders
    const wxFont theme = box->GetClassDefaultAttributes().font;
    const int borders = box->GetSize().x - (d.insideRight - d.insideLeft);
    const auto needs = [&](double size, int padding) {
        wxFont f = theme;
        f.SetFractionalPointSize(size);
        int width = 0;
        box->GetTextExtent(expected, &width, nullptr, nullptr, nullptr, &f);
        return width + borders + 2 * padding;
    };
    // the theme's own padding, the search box's, wherever the count fits
    // within it at some size; else a pixel a side
    GtkStyleContext* search = gtk_widget_get_style_context(widget(w.frame(), "ID_TEXTCTRL2"));
    GtkBorder own{};
    gtk_style_context_get_padding(search, gtk_style_context_get_state(search), &own);
    EXPECT_EQ(d.padding, needs(8, own.left) <= home.width ? own.left : 1);

    // the largest size that fits, no smaller than the window's smallest texts
    const double points = box->GetFont().GetFractionalPointSize();
    EXPECT_GE(points, 8);
    EXPECT_LE(points, theme.GetFractionalPointSize());
    if ( c.themeSize )
    {
        EXPECT_EQ(points, theme.GetFractionalPointSize());
    }
    if ( points < theme.GetFractionalPointSize() )
    {
        EXPECT_GT(needs(points + 1, d.padding), home.width) << "it fits one size larger";
    }
    // wider than its own only for a count that fits there at no size
    if ( box->GetSize().x > home.width )
    {
        EXPECT_EQ(points, 8);
        EXPECT_GT(needs(8, 1), home.width);
    }
    else
    {
        EXPECT_EQ(box->GetRect(), home);
    }
    // "Encontrados" whole beside it, Siguiente moved over as far, all inside
    // the window
    const wxRect caption = control<wxWindow>(w.frame(), "ID_STATICTEXT13")->GetRect();
    EXPECT_FALSE(caption.Intersects(box->GetRect()));
    EXPECT_FALSE(next->GetRect().Intersects(box->GetRect()));
    EXPECT_EQ(box->GetPosition(), home.GetPosition());
    EXPECT_EQ(next->GetPosition(),
              nextHome.GetPosition() + wxPoint(box->GetSize().x - home.width, 0));
    EXPECT_TRUE(wxRect(w.frame()->GetClientSize()).Contains(next->GetRect()));
}

INSTANTIATE_TEST_SUITE_P(Digits, CountBox,
                         ::testing::Values(CountCase{ 3, true }, CountCase{ 42, true },
                                           CountCase{ 513, true }, CountCase{ 7089, false },
                                           CountCase{ 12345, false }, CountCase{ 654321, false },
                                           CountCase{ 1000000, false },
                                           CountCase{ 87177177, false },
                                           CountCase{ 2147483647, false }),
                         [](const auto& info) { return std::to_string(info.param.count); });

TEST_F(Shown, CountBoxStaysClearOfItsCaption)
{
    const wxRect caption = control<wxWindow>(w.frame(), "ID_STATICTEXT13")->GetRect();
    const wxRect box = control<wxWindow>(w.frame(), "ID_TEXTCTRL3")->GetRect();
    EXPECT_FALSE(caption.Intersects(box));
    // a gap that keeps the two apart to the eye
    const wxRect ink = drawnText(control<wxWindow>(w.frame(), "ID_STATICTEXT13"))->ink;
    EXPECT_GE(box.x - (ink.GetRight() + 1), 3) << "the caption touches the box";
    const wxRect next = control<wxWindow>(w.frame(), "ID_BUTTON2")->GetRect();
    EXPECT_FALSE(next.Intersects(box));
}

TEST_F(Shown, CountBoxTakesItsRoomBackAfterALongCount)
{
    auto* box = control<wxTextCtrl>(w.frame(), "ID_TEXTCTRL3");
    auto* next = control<wxWindow>(w.frame(), "ID_BUTTON2");
    const wxRect home = box->GetRect();
    const wxRect nextHome = next->GetRect();
    encontrados = 2147483647;
    w.frame()->mostrarCuenta();
    ASSERT_GT(box->GetSize().x, home.width);
    w.buscar();
    settleFrames();
    EXPECT_EQ(w.count(), "1");
    EXPECT_EQ(box->GetRect(), home);
    EXPECT_EQ(next->GetRect(), nextHome);
    EXPECT_EQ(box->GetFont().GetFractionalPointSize(),
              box->GetClassDefaultAttributes().font.GetFractionalPointSize());
}

// ----------------------------------------------------------------------------
// colours
// ----------------------------------------------------------------------------

std::vector<wxStaticText*> labels(wxWindow* frame)
{
    std::vector<wxStaticText*> out;
    for ( wxWindow* child : frame->GetChildren() )
        if ( auto* label = dynamic_cast<wxStaticText*>(child) )
            out.push_back(label);
    return out;
}

TEST_F(Shown, EveryTextCanBeReadOnTheYellow)
{
    w.type("madrid");
    w.buscar();
    const wxColour yellow = w.frame()->GetBackgroundColour();
    ASSERT_EQ(yellow, wxColour(255, 255, 176));
    const auto all = labels(w.frame());
    ASSERT_EQ(all.size(), 22u);
    for ( wxStaticText* label : all )
    {
        SCOPED_TRACE(label->GetName().utf8_string());
        EXPECT_GE(contraste(label->GetForegroundColour(), yellow), 4.5);
    }
}

TEST_F(Shown, ThemeColoursStayWhereTheyCanBeRead)
{
    const wxColour themeText = wxStaticText::GetClassDefaultAttributes().colFg;
    const bool readable = contraste(themeText, FONDO) >= 4.5;
    // the dark run is a dark theme indeed: its own text colour is too pale
    EXPECT_EQ(readable, !darkTheme());
    for ( wxStaticText* label : labels(w.frame()) )
    {
        if ( label->GetName() == "ID_STATICTEXT1" )
            continue; // the title has a colour of its own
        SCOPED_TRACE(label->GetName().utf8_string());
        if ( readable )
        {
            EXPECT_EQ(label->GetForegroundColour(), themeText);
            // the theme's own, not a colour of the program's that matches it
            EXPECT_FALSE(label->UseForegroundColour());
        }
    }
    // boxes and buttons keep the theme's colours
    for ( wxWindow* child : w.frame()->GetChildren() )
    {
        if ( dynamic_cast<wxStaticText*>(child) || dynamic_cast<wxStaticBitmap*>(child) )
            continue;
        SCOPED_TRACE(child->GetName().utf8_string());
        EXPECT_FALSE(child->UseForegroundColour());
    }
    EXPECT_EQ(control<wxWindow>(w.frame(), "ID_STATICTEXT1")->GetForegroundColour(),
              wxColour(33, 55, 128));
}

struct Ink
{
    wxColour colour;
    double onYellow; // its contrast with the frame's yellow, as WCAG reckons it
    bool kept;       // a label of this colour keeps it
};

const Ink kInks[] = {
    { *wxBLACK, 20.18, true },
    // GTK's light theme's text, and its dark theme's
    { wxColour(46, 52, 54), 12.15, true },
    { wxColour(238, 238, 236), 1.12, false },
    // either side of WCAG's least contrast for text, 4.5
    { wxColour(0x70, 0x70, 0x70), 4.76, true },
    { wxColour(0x75, 0x75, 0x75), 4.43, false },
    { wxColour(0x80, 0x80, 0x80), 3.80, false },
    // a translucent colour counts as blended with the yellow
    { wxColour(0, 0, 0, 40), 1.44, false },
};

TEST(Contrast, FollowsWcag)
{
    EXPECT_NEAR(contraste(*wxBLACK, *wxWHITE), 21.0, 1e-9);
    EXPECT_NEAR(contraste(*wxWHITE, *wxWHITE), 1.0, 1e-9);
    for ( const Ink& ink : kInks )
    {
        SCOPED_TRACE(ink.colour.GetAsString(wxC2S_HTML_SYNTAX).utf8_string());
        EXPECT_NEAR(contraste(ink.colour, FONDO), ink.onYellow, 0.01);
    }
}

TEST(Contrast, OnlyTextsTooPaleOnTheYellowTurnDark)
{
    for ( const Ink& ink : kInks )
    {
        SCOPED_TRACE(ink.colour.GetAsString(wxC2S_HTML_SYNTAX).utf8_string());
        auto* frame = new wxFrame(nullptr, wxID_ANY, "ink");
        auto* label = new wxStaticText(frame, wxID_ANY, "Comunidad");
        label->SetForegroundColour(ink.colour);
        contrastar(frame);
        const wxColour now = label->GetForegroundColour();
        EXPECT_EQ(now == ink.colour, ink.kept);
        EXPECT_GE(contraste(now, FONDO), CONTRASTE_MINIMO);
        frame->Destroy();
    }
    settle();
}

// ----------------------------------------------------------------------------
// keyboard and screen reader
// ----------------------------------------------------------------------------

TEST_F(Shown, KeyboardStartsInTheSearchBox)
{
    // The control that takes the keys once the window is active. Whether it
    // is active is the X server's choice: with no window manager, the window
    // under the pointer, which may be another test's (the end-to-end test
    // types into the real program, one at a time).
    GtkWidget* top = GTK_WIDGET(w.frame()->GetHandle());
    EXPECT_EQ(gtk_window_get_focus(GTK_WINDOW(top)), widget(w.frame(), "ID_TEXTCTRL2"));
}

// The targets of one kind of relation of a control's accessible object.
std::vector<AtkObject*> related(GtkWidget* w, AtkRelationType type)
{
    std::vector<AtkObject*> out;
    AtkRelationSet* set = atk_object_ref_relation_set(gtk_widget_get_accessible(w));
    if ( AtkRelation* r = atk_relation_set_get_relation_by_type(set, type) )
    {
        GPtrArray* targets = atk_relation_get_target(r);
        for ( guint i = 0; i < targets->len; ++i )
            out.push_back(static_cast<AtkObject*>(g_ptr_array_index(targets, i)));
    }
    g_object_unref(set);
    return out;
}

// Each control a screen reader needs to name, with the caption that names it.
const std::pair<const char*, const char*> kNamedBy[] = {
    { "ID_TEXTCTRL1", "ID_STATICTEXT8" },     { "ID_TEXTCTRL3", "ID_STATICTEXT13" },
    { "ID_STATICTEXT14", "ID_STATICTEXT3" },  { "ID_STATICTEXT15", "ID_STATICTEXT4" },
    { "ID_STATICTEXT16", "ID_STATICTEXT5" },  { "ID_STATICTEXT17", "ID_STATICTEXT6" },
    { "ID_STATICTEXT18", "ID_STATICTEXT7" },  { "ID_STATICTEXT19", "ID_STATICTEXT9" },
    { "ID_STATICTEXT20", "ID_STATICTEXT10" }, { "ID_STATICTEXT21", "ID_STATICTEXT11" },
    { "ID_STATICTEXT22", "ID_STATICTEXT12" },
};

TEST_F(Shown, EachBoxAndValueIsLabelledByItsOwnCaption)
{
    for ( const auto& [name, caption] : kNamedBy )
    {
        SCOPED_TRACE(name);
        GtkWidget* c = widget(w.frame(), caption);
        const std::vector<AtkObject*> by =
            related(widget(w.frame(), name), ATK_RELATION_LABELLED_BY);
        ASSERT_EQ(by.size(), 1u);
        EXPECT_EQ(by[0], gtk_widget_get_accessible(c));
        const std::vector<AtkObject*> of = related(c, ATK_RELATION_LABEL_FOR);
        ASSERT_EQ(of.size(), 1u);
        EXPECT_EQ(of[0], gtk_widget_get_accessible(widget(w.frame(), name)));
    }
    // the boxes carry their caption's text as their name, and the search box
    // a name of its own, not its button's
    EXPECT_EQ(accessibleName(control<wxWindow>(w.frame(), "ID_TEXTCTRL1")),
              "GD (grados decimales)");
    EXPECT_EQ(accessibleName(control<wxWindow>(w.frame(), "ID_TEXTCTRL3")), "Encontrados");
    EXPECT_EQ(accessibleName(control<wxWindow>(w.frame(), "ID_TEXTCTRL2")), "Población a buscar");
    EXPECT_EQ(accessibleName(control<wxWindow>(w.frame(), "ID_BUTTON1")), "Buscar");
    // the logo, which a reader would otherwise call a bare "icon"
    EXPECT_EQ(accessibleName(control<wxWindow>(w.frame(), "ID_STATICBITMAP1")), "Logotipo");
    // a value label still reads as the value it shows
    w.type("madrid");
    w.buscar();
    EXPECT_EQ(accessibleName(control<wxWindow>(w.frame(), "ID_STATICTEXT16")), "MADRID");
}

TEST_F(Shown, NoCaptionLabelsAControlOfAnother)
{
    std::set<GtkWidget*> captionOf;
    for ( wxWindow* child : w.frame()->GetChildren() )
    {
        SCOPED_TRACE(child->GetName().utf8_string());
        GtkWidget* c = GTK_WIDGET(child->GetHandle());
        const auto by = related(c, ATK_RELATION_LABELLED_BY);
        const auto* named =
            std::find_if(std::begin(kNamedBy), std::end(kNamedBy),
                         [&](const auto& p) { return child->GetName() == p.first; });
        if ( named == std::end(kNamedBy) )
        {
            EXPECT_TRUE(by.empty()) << "labelled by " << atk_object_get_name(by[0]);
        }
        // and the toolkit's mnemonic ties agree
        if ( GTK_IS_LABEL(c) )
        {
            GtkWidget* m = gtk_label_get_mnemonic_widget(GTK_LABEL(c));
            if ( m )
            {
                EXPECT_TRUE(captionOf.insert(m).second) << "two captions for one control";
            }
        }
    }
    EXPECT_EQ(captionOf.size(), std::size(kNamedBy));
}

TEST(ScreenReader, IsToldWhatEachSearchStepShows)
{
    SearchWindow w("Comunidad de Madrid:Madrid:MADRID:40,4:-3,7:657:1:1:1\n"
                   "Comunidad de Madrid:Madrid:ALCALÁ DE HENARES:40,5:-3,4:588:1:1:1\n"
                   "Andalucía:Jaén:ALCALÁ LA REAL:37,5:-3,9:918:1:1:1\n");
    w.frame()->Show();
    settle();
    Heard heard;
    ASSERT_TRUE(heard.listening());
    struct Step
    {
        const wchar_t* typed; // null: Siguiente
        const char* told;
    } const steps[] = {
        { L"alcalá", "2 encontrados. ALCALÁ DE HENARES, Madrid" },
        { nullptr, "ALCALÁ LA REAL, Jaén" },
        { nullptr, "No hay más poblaciones" },
        { nullptr, "No hay más poblaciones" },
        { L"madrid", "1 encontrado. MADRID, Madrid" },
        { L"zz", "0 encontrados" },
        { L"", "3 encontrados. MADRID, Madrid" },
    };
    AtkObject* window = gtk_widget_get_accessible(GTK_WIDGET(w.frame()->GetHandle()));
    for ( const Step& step : steps )
    {
        SCOPED_TRACE(step.told);
        if ( step.typed )
        {
            w.type(step.typed);
            w.buscar();
        }
        else
        {
            w.siguiente();
        }
        const auto told = heard.take();
        ASSERT_EQ(told.size(), 1u) << "one message a step";
        EXPECT_EQ(told[0].first, step.told);
        // a reader at its default punctuation names these signs aloud
        EXPECT_EQ(told[0].first.find_first_of(":;/()[]{}<>\"*#@&|\\_~^=+%"), std::string::npos)
            << "a sign a screen reader speaks";
        EXPECT_EQ(told[0].second, window) << "told as the window's";
    }
}

} // anonymous namespace
