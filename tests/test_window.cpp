// The main window as built: controls, fonts, colours, menus, the event table,
// the About box, what a search step draws anew, the missing record file, the
// logo's files, quitting, and the folder the program reads.
#include "support.h"

#include "carpeta.h"

#include <gtk/gtk.h>

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/statbmp.h>
#include <wx/tokenzr.h>
#include <wx/translation.h>
#include <wx/zstream.h>

#include <clocale>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

const char kRecords[] =
    "Comunidad de Madrid:Madrid:MADRID:40,4168:-3,7038:657:3223334:1530000:1693334\n";

wxString textOf(wxWindow* w)
{
    if ( auto* box = dynamic_cast<wxTextCtrl*>(w) )
        return box->GetValue();
    return w->GetLabel();
}

class WindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir.write("tesvilo0.txt", kRecords);
        dir.copyLogo();
        frame = buildFrame();
        frame->Show();
        settle();
    }
    void TearDown() override { destroyFrame(frame); }

    ScratchDir dir;
    MiFrame* frame = nullptr;
};

TEST_F(WindowTest, ControlsFollowTheTableInCreationOrder)
{
    const wxWindowList& children = frame->GetChildren();
    ASSERT_EQ(children.size(), std::size(kControls));
    auto child = children.begin();
    for ( const ControlRow& row : kControls )
    {
        SCOPED_TRACE(row.name);
        wxWindow* w = *child++;
        ASSERT_EQ(w->GetName(), row.name) << "creation order";
        EXPECT_EQ(w, wxWindow::FindWindowByName(row.name, frame));
        EXPECT_EQ(w->GetClassInfo()->GetClassName(), wxString(row.kind));
        EXPECT_EQ(w->GetId(), row.id);
        if ( row.text )
        {
            EXPECT_EQ(utf8(textOf(w)), utf8(row.text));
        }
        EXPECT_EQ(w->GetPosition(), wxPoint(row.x, row.y));
        if ( row.w > 0 && row.points && std::string(row.kind) == "wxStaticText" )
        {
            // the toolkit lets a label grow to the height of its font
            EXPECT_EQ(w->GetSize().x, row.w);
            EXPECT_GE(w->GetSize().y, row.h);
        }
        else if ( row.w > 0 )
        {
            EXPECT_EQ(w->GetSize(), wxSize(row.w, row.h));
        }

        const wxFont font = w->GetFont();
        if ( row.points )
        {
            EXPECT_EQ(font.GetPointSize(), row.points);
            EXPECT_EQ(font.GetWeight(), row.bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
            EXPECT_EQ(font.GetStyle(), wxFONTSTYLE_NORMAL);
            EXPECT_FALSE(font.GetUnderlined());
            EXPECT_EQ(font.GetFaceName(), "Sans");
        }
        else
        {
            EXPECT_EQ(font, wxWindow::GetClassDefaultAttributes().font) << "default font";
        }
    }
}

TEST_F(WindowTest, ColoursAndReadOnlyBoxes)
{
    EXPECT_EQ(frame->GetBackgroundColour(), wxColour(255, 255, 176));
    EXPECT_EQ(control<wxWindow>(frame, "ID_STATICTEXT1")->GetForegroundColour(),
              wxColour(33, 55, 128));

    EXPECT_FALSE(control<wxTextCtrl>(frame, "ID_TEXTCTRL1")->IsEditable());
    EXPECT_FALSE(control<wxTextCtrl>(frame, "ID_TEXTCTRL3")->IsEditable());
    auto* search = control<wxTextCtrl>(frame, "ID_TEXTCTRL2");
    EXPECT_TRUE(search->IsEditable());
    EXPECT_FALSE(search->HasFlag(wxTE_PROCESS_ENTER)) << "Enter must start nothing";
    EXPECT_EQ(frame->GetDefaultItem(), nullptr) << "no default button for Enter";
}

TEST_F(WindowTest, FrameHasAFixedSize)
{
    EXPECT_EQ(frame->GetName(), "id");
    EXPECT_EQ(frame->GetTitle(), "Tesvilo");
    EXPECT_EQ(frame->GetWindowStyleFlag(), wxDEFAULT_FRAME_STYLE);
    EXPECT_EQ(frame->GetMinSize(), wxSize(350, 434));
    EXPECT_EQ(frame->GetMaxSize(), wxSize(350, 434));

    const wxSize before = frame->GetSize();
    frame->SetSize(wxSize(600, 700));
    settle();
    EXPECT_EQ(frame->GetSize(), before);
    frame->SetSize(wxSize(100, 100));
    settle();
    EXPECT_EQ(frame->GetSize(), before);
}

TEST_F(WindowTest, LogoIsShownAtItsOwnSize)
{
    wxImage logo(TESVILO_LOGO);
    ASSERT_TRUE(logo.IsOk());
    EXPECT_LE(logo.GetWidth(), 96);
    EXPECT_LE(logo.GetHeight(), 60);
    const wxBitmap shown = control<wxStaticBitmap>(frame, "ID_STATICBITMAP1")->GetBitmap();
    ASSERT_TRUE(shown.IsOk());
    EXPECT_EQ(shown.GetSize(), logo.GetSize());
}

TEST_F(WindowTest, MenusCarryTheirLabelsAndAccelerators)
{
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetMenuCount(), 2u);
    EXPECT_EQ(bar->GetMenuLabel(0), "&Menu");
    EXPECT_EQ(bar->GetMenuLabel(1), "Ayuda");
    EXPECT_EQ(frame->GetStatusBar(), nullptr);

    struct
    {
        int menu, id;
        const char* label;
        const char* help;
        int flags, key;
    } const items[] = {
        { 0, wxID_EXIT, "Salir\tAlt-F4", "Quit the application", wxACCEL_ALT, WXK_F4 },
        { 1, wxID_ABOUT, "Acerca\tF1", "Show info about this application", wxACCEL_NORMAL, WXK_F1 },
    };
    for ( const auto& it : items )
    {
        SCOPED_TRACE(it.label);
        wxMenu* menu = bar->GetMenu(it.menu);
        ASSERT_EQ(menu->GetMenuItemCount(), 1u);
        wxMenuItem* item = menu->FindItemByPosition(0);
        EXPECT_EQ(item->GetId(), it.id);
        EXPECT_EQ(item->GetItemLabel(), it.label);
        EXPECT_EQ(item->GetHelp(), it.help);
        EXPECT_EQ(item->GetKind(), wxITEM_NORMAL);
        std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        ASSERT_TRUE(accel);
        EXPECT_EQ(accel->GetFlags(), it.flags);
        EXPECT_EQ(accel->GetKeyCode(), it.key);
    }
}

TEST_F(WindowTest, AboutBoxHasThreeLines)
{
    SeenMessage seen;
    wxTEST_DIALOG(command(frame, wxEVT_MENU, wxID_ABOUT), ExpectMessage(&seen));
    ASSERT_EQ(seen.times, 1);
    EXPECT_EQ(seen.caption, "TALMIR");
    EXPECT_EQ(seen.style, wxOK | wxICON_INFORMATION);
    EXPECT_EQ(seen.style, 2052);
    EXPECT_EQ(seen.parent, frame);
    const wxArrayString lines = wxSplit(seen.message, '\n', '\0');
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Programa tesviloWX");
    // the maker's page is the one the window shows
    EXPECT_EQ(lines[1], control<wxStaticText>(frame, "ID_STATICTEXT2")->GetLabel());
    EXPECT_TRUE(lines[1].StartsWith("https://"));
    EXPECT_EQ(lines[2], wxVERSION_STRING);
}

// Which command each id raises, and what it must lead to.
TEST_F(WindowTest, EventTableRoutesEachCommand)
{
    auto* count = control<wxTextCtrl>(frame, "ID_TEXTCTRL3");
    auto* town = control<wxStaticText>(frame, "ID_STATICTEXT16");

    // ids the table does not route: nothing happens
    NO_DIALOG({
        click(frame, idPasivo);
        click(frame, wxID_ABOUT);
        command(frame, wxEVT_MENU, idBuscar);
        command(frame, wxEVT_TEXT_ENTER, idPasivo);
    });
    EXPECT_EQ(count->GetValue(), "-");
    EXPECT_EQ(town->GetLabel(), "-");
    EXPECT_NE(fichero, nullptr);

    click(frame, idSiguiente);
    EXPECT_EQ(town->GetLabel(), "MADRID");
    EXPECT_EQ(count->GetValue(), "-");

    click(frame, idBuscar);
    EXPECT_EQ(count->GetValue(), "1");
}

TEST(Quit, ButtonAndMenuCloseTheFileAndTheWindow)
{
    for ( const auto& [type, id] :
          { std::pair{ wxEVT_BUTTON, int(idSalir) }, std::pair{ wxEVT_MENU, int(wxID_EXIT) } } )
    {
        SCOPED_TRACE(id);
        SearchWindow w(kRecords);
        w.frame()->Show();
        ASSERT_NE(fichero, nullptr);
        command(w.frame(), type, id);
        EXPECT_EQ(fichero, nullptr);
        EXPECT_TRUE(w.frame()->IsBeingDeleted() || wxPendingDelete.Member(w.frame()));
    }
}

TEST(Quit, TwiceBeforeTheWindowIsGoneIsHarmless)
{
    SearchWindow w(kRecords);
    w.frame()->Show();
    click(w.frame(), idSalir);
    // the window still exists until the toolkit deletes it
    command(w.frame(), wxEVT_MENU, wxID_EXIT);
    click(w.frame(), idSalir);
    EXPECT_EQ(fichero, nullptr);
}

TEST(Quit, CloseBoxLeavesTheFileToTheProcess)
{
    SearchWindow w(kRecords);
    w.frame()->Show();
    w.frame()->Close(false);
    EXPECT_NE(fichero, nullptr);
    EXPECT_TRUE(w.frame()->IsBeingDeleted() || wxPendingDelete.Member(w.frame()));
}

// ----------------------------------------------------------------------------
// what a search step draws
// ----------------------------------------------------------------------------

// The rectangles that GTK draws anew of a window's inside while it lives, in
// its client coordinates, as the window draws them. The text cursor stays
// still meanwhile: blinking, it would draw the search box on its own.
class Repainted
{
public:
    explicit Repainted(wxWindow* frame) : m_widget(frame->m_wxwindow)
    {
        GtkSettings* settings = gtk_settings_get_default();
        g_object_get(settings, "gtk-cursor-blink", &m_blink, nullptr);
        g_object_set(settings, "gtk-cursor-blink", FALSE, nullptr);
        m_handler = g_signal_connect(m_widget, "draw", G_CALLBACK(onDraw), this);
    }
    ~Repainted()
    {
        g_signal_handler_disconnect(m_widget, m_handler);
        g_object_set(gtk_settings_get_default(), "gtk-cursor-blink", m_blink, nullptr);
    }
    Repainted(const Repainted&) = delete;
    Repainted& operator=(const Repainted&) = delete;

    bool reaches(const wxRect& r) const
    {
        return std::any_of(m_rects.begin(), m_rects.end(),
                           [&r](const wxRect& d) { return d.Intersects(r); });
    }
    const std::vector<wxRect>& rects() const { return m_rects; }

private:
    static gboolean onDraw(GtkWidget* widget, cairo_t* cr, gpointer self)
    {
        auto& rects = static_cast<Repainted*>(self)->m_rects;
        cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
        if ( list->status == CAIRO_STATUS_SUCCESS )
            for ( int i = 0; i < list->num_rectangles; ++i )
            {
                const cairo_rectangle_t& r = list->rectangles[i];
                rects.emplace_back(int(r.x), int(r.y), int(r.width), int(r.height));
            }
        else // a clip of no rectangles: taken for the whole window
            rects.emplace_back(0, 0, gtk_widget_get_allocated_width(widget),
                               gtk_widget_get_allocated_height(widget));
        cairo_rectangle_list_destroy(list);
        return FALSE;
    }

    GtkWidget* m_widget;
    gulong m_handler = 0;
    gboolean m_blink = TRUE;
    std::vector<wxRect> m_rects;
};

std::string listed(const std::vector<wxRect>& rects)
{
    std::string s;
    for ( const wxRect& r : rects )
        s += " " + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width)
             + "x" + std::to_string(r.height);
    return s;
}

// Two towns of one community and province, all else apart.
const char kTwoTowns[] =
    "Comunidad de Madrid:Madrid:MADRID:40,4168:-3,7038:657:3223334:1530000:1693334\n"
    "Comunidad de Madrid:Madrid:M\xc3\x93STOLES:40,3223:-3,8649:660:207095:100000:107095\n";

// What a step drew anew: each control of changed (the fields' value labels
// by their field, the other controls by name), and none of the others, whose
// drawn text (or, without one, whose place) it did not reach. The window's
// inside about them is drawn with them.
void expectRepainted(wxWindow* frame, const Repainted& drawn, const std::vector<int>& fields,
                     const std::vector<std::string>& names)
{
    std::vector<wxWindow*> changed;
    for ( const int k : fields )
        changed.push_back(valueLabel(frame, k));
    for ( const std::string& name : names )
        changed.push_back(control<wxWindow>(frame, name.c_str()));
    for ( wxWindow* child : frame->GetChildren() )
    {
        SCOPED_TRACE(child->GetName().utf8_string());
        const bool shouldChange = std::find(changed.begin(), changed.end(), child) != changed.end();
        const auto text = drawnText(child);
        const wxRect where = text && !shouldChange ? text->ink : child->GetRect();
        EXPECT_EQ(drawn.reaches(where), shouldChange) << "drawn:" << listed(drawn.rects());
    }
}

class Steps : public ::testing::Test
{
protected:
    Steps() : w(kTwoTowns)
    {
        // beside the screen, where no window of another test comes over it:
        // uncovered, it would be drawn anew whole
        w.frame()->Move(wxGetDisplaySize().x, 0);
        w.frame()->Show();
        settleFrames();
    }

    SearchWindow w;
};

TEST_F(Steps, SiguienteDrawsAnewOnlyTheValuesThatChange)
{
    w.type("m");
    w.buscar();
    settleFrames();
    ASSERT_EQ(w.value(2), "MADRID");
    const Repainted drawn(w.frame());
    w.siguiente();
    settleFrames();
    ASSERT_EQ(utf8(w.value(2)), "M\xc3\x93STOLES");
    // the logo, the captions, the community and province, which stay, the
    // search box and the count
    expectRepainted(w.frame(), drawn, { 2, 3, 4, 5, 6, 7, 8 }, { "ID_TEXTCTRL1" });
}

TEST_F(Steps, BuscarDrawsAnewTheKeyTheCountAndTheValuesThatChange)
{
    w.type("m");
    w.buscar();
    w.siguiente();
    w.type("madrid");
    settleFrames();
    const Repainted drawn(w.frame());
    w.buscar();
    settleFrames();
    ASSERT_EQ(w.box(), "MADRID");
    ASSERT_EQ(w.count(), "1");
    expectRepainted(w.frame(), drawn, { 2, 3, 4, 5, 6, 7, 8 },
                    { "ID_TEXTCTRL1", "ID_TEXTCTRL2", "ID_TEXTCTRL3" });
}

TEST_F(Steps, BuscarThatFindsWhatIsShownDrawsNothing)
{
    w.type("MADRID");
    w.buscar();
    settleFrames();
    const Repainted drawn(w.frame());
    w.buscar();
    settleFrames();
    ASSERT_EQ(w.value(2), "MADRID");
    EXPECT_TRUE(drawn.rects().empty()) << "drawn:" << listed(drawn.rects());
}

// What the toolkit logs, kept instead of shown.
class LogCapture : public wxLog
{
public:
    LogCapture() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~LogCapture() override { wxLog::SetActiveTarget(m_previous); }
    const wxString& text() const { return m_text; }

protected:
    void DoLogTextAtLevel(wxLogLevel, const wxString& msg) override { m_text += msg + "\n"; }

private:
    wxLog* m_previous;
    wxString m_text;
};

// A PNG's chunk: its length, type, data and CRC.
std::string pngChunk(const char* type, const std::string& data)
{
    std::string chunk;
    const auto put = [&chunk](uint32_t v) {
        for ( int shift = 24; shift >= 0; shift -= 8 )
            chunk += static_cast<char>(v >> shift & 0xff);
    };
    put(static_cast<uint32_t>(data.size()));
    const std::string body = type + data;
    uint32_t crc = 0xffffffff;
    for ( const char c : body )
    {
        crc ^= static_cast<unsigned char>(c);
        for ( int bit = 0; bit < 8; ++bit )
            crc = crc & 1 ? 0xedb88320 ^ (crc >> 1) : crc >> 1;
    }
    chunk += body;
    put(~crc);
    return chunk;
}

// A PNG whose header claims a size, one bit a pixel, without its pixels.
std::string pngClaiming(uint32_t width, uint32_t height)
{
    std::string ihdr;
    for ( const uint32_t v : { width, height } )
        for ( int shift = 24; shift >= 0; shift -= 8 )
            ihdr += static_cast<char>(v >> shift & 0xff);
    ihdr += std::string("\x01\x00\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr) + pngChunk("IEND", "");
}

// A PNG of 96 x 60 with a chunk of that type that claims 2^31 - 1 bytes and
// holds eight: a decoder that believes it makes room for two gigabytes.
std::string pngWithChunkClaiming(const char* type)
{
    const std::string iend = pngChunk("IEND", "");
    std::string png = pngClaiming(96, 60);
    png.erase(png.size() - iend.size());
    return png + std::string("\x7f\xff\xff\xff", 4) + type + std::string(8, 'x') + iend;
}

// A PNG whose header claims 1024 x 1024 pixels of one bit, some 130 KiB of
// image data, and whose image data inflates to 16 MiB.
std::string pngInflatingPastItsPixels()
{
    wxMemoryOutputStream packed;
    {
        wxZlibOutputStream z(packed, 9, wxZLIB_ZLIB);
        const std::string zeros(1 << 20, '\0');
        for ( int i = 0; i < 16; ++i )
            z.Write(zeros.data(), zeros.size());
    }
    std::string idat(packed.GetLength(), '\0');
    packed.CopyTo(idat.data(), idat.size());
    const std::string iend = pngChunk("IEND", "");
    std::string png = pngClaiming(1024, 1024);
    png.erase(png.size() - iend.size());
    return png + pngChunk("IDAT", idat) + iend;
}

void writeLogo(const ScratchDir& d, const std::string& bytes)
{
    d.write("logo.png", bytes);
}

void copyFixture(const ScratchDir& d, const char* name)
{
    writeLogo(d, readFile(std::string(TESVILO_FIXTURES "/logos/") + name));
}

struct LogoCase
{
    const char* name;
    // makes "logo.png" in the folder, or nothing
    std::function<void(const ScratchDir&)> make;
    // what the toolkit's log says, or nullptr for nothing
    const wchar_t* said;
    // the logo shown, or wxDefaultSize for none
    wxSize shown = wxDefaultSize;
};

const wchar_t kToolkits[] = L"Failed to load image from file \"./logo.png\"";
const wchar_t kNotPng[] = L"No se carga el logo \"./logo.png\": no es una imagen PNG.";

const wchar_t kChunksPastItsEnd[] = L"sus bloques dicen más bytes de los que tiene.";

// Makes a logo whose chunk of that type claims two gigabytes.
std::function<void(const ScratchDir&)> chunkClaiming2Gib(const char* type)
{
    return [type](const ScratchDir& d) { writeLogo(d, pngWithChunkClaiming(type)); };
}

const LogoCase kLogos[] = {
    { "missing", [](const ScratchDir&) {}, kToolkits },
    { "folder",
      [](const ScratchDir& d) { ASSERT_EQ(mkdir((d.path() + "/logo.png").c_str(), 0755), 0); },
      kToolkits },
    { "not_an_image", [](const ScratchDir& d) { writeLogo(d, "not a picture"); }, kNotPng },
    { "named_pipe",
      [](const ScratchDir& d) { ASSERT_EQ(mkfifo((d.path() + "/logo.png").c_str(), 0644), 0); },
      nullptr },
    { "device",
      [](const ScratchDir& d) {
          ASSERT_EQ(symlink("/dev/null", (d.path() + "/logo.png").c_str()), 0);
      },
      nullptr },
    // Files that the toolkit's other decoders take for theirs and fault on:
    // a GIF whose LZW codes write past the decoder's table (a double free),
    // a TGA whose RLE packets write past its pixels, a colour-mapped TGA
    // without its colour map, a PGM whose largest value is 0 (a division by
    // zero).
    { "gif", [](const ScratchDir& d) { copyFixture(d, "gif-lzw-overrun.gif"); }, kNotPng },
    { "tga_rle", [](const ScratchDir& d) { copyFixture(d, "tga-rle-overrun.tga"); }, kNotPng },
    { "tga_no_colour_map", [](const ScratchDir& d) { copyFixture(d, "tga-no-colour-map.tga"); },
      kNotPng },
    { "pgm_maxval_0", [](const ScratchDir& d) { copyFixture(d, "pgm-maxval-0.pgm"); }, kNotPng },
    // a few bytes that would take gigabytes decoded
    { "png_26000_x_26000", [](const ScratchDir& d) { writeLogo(d, pngClaiming(26000, 26000)); },
      L"No se carga el logo \"./logo.png\": mide 26000 píxeles de ancho, más de 1024." },
    // the bound, either side of it, each way
    { "png_1025_x_1", [](const ScratchDir& d) { writeLogo(d, pngClaiming(1025, 1)); },
      L"mide 1025 píxeles de ancho, más de 1024." },
    { "png_1_x_1025", [](const ScratchDir& d) { writeLogo(d, pngClaiming(1, 1025)); },
      L"mide 1025 píxeles de alto, más de 1024." },
    // a few bytes whose text, palette or calibration chunk claims two gigabytes
    { "png_tEXt_claiming_2_gib", chunkClaiming2Gib("tEXt"), kChunksPastItsEnd },
    { "png_zTXt_claiming_2_gib", chunkClaiming2Gib("zTXt"), kChunksPastItsEnd },
    { "png_iTXt_claiming_2_gib", chunkClaiming2Gib("iTXt"), kChunksPastItsEnd },
    { "png_sPLT_claiming_2_gib", chunkClaiming2Gib("sPLT"), kChunksPastItsEnd },
    { "png_sCAL_claiming_2_gib", chunkClaiming2Gib("sCAL"), kChunksPastItsEnd },
    { "png_pCAL_claiming_2_gib", chunkClaiming2Gib("pCAL"), kChunksPastItsEnd },
    // the decoder would inflate all of it before it said it was too much
    { "png_inflating_past_its_pixels",
      [](const ScratchDir& d) { writeLogo(d, pngInflatingPastItsPixels()); },
      L"sus datos se inflan más de lo que piden sus píxeles." },
    // an interlaced picture's image data is its seven passes'
    { "png_interlaced",
      [](const ScratchDir& d) { writeLogo(d, readFile(TESVILO_FIXTURES "/interlaced.png")); },
      nullptr, wxSize(37, 23) },
    { "png_1024_x_1024",
      [](const ScratchDir& d) {
          ASSERT_TRUE(wxImage(1024, 1024).SaveFile(d.path() + "/logo.png", wxBITMAP_TYPE_PNG));
      },
      nullptr, wxSize(1024, 1024) },
    { "png_width_0", [](const ScratchDir& d) { writeLogo(d, pngClaiming(0, 60)); }, kNotPng },
    // a PNG's header without its pixels: the decoder's own report
    { "png_without_pixels", [](const ScratchDir& d) { writeLogo(d, pngClaiming(96, 60)); },
      kToolkits },
    // more than is read of a logo, after the header of a small one
    { "png_over_16_mib",
      [](const ScratchDir& d) {
          writeLogo(d, pngClaiming(96, 60) + std::string(16 * 1024 * 1024, '\0'));
      },
      L"No se carga el logo \"./logo.png\": ocupa más de 16 MiB." },
};

void PrintTo(const LogoCase& c, std::ostream* os)
{
    *os << c.name;
}

class Logos : public ::testing::TestWithParam<LogoCase>
{
};

TEST_P(Logos, WindowOpensSearchesAndIsToldWhyNoLogoIsShown)
{
    const LogoCase& c = GetParam();
    ScratchDir dir;
    dir.write("tesvilo0.txt", kRecords);
    c.make(dir);
    MiFrame* frame = nullptr;
    wxString logged;
    {
        std::optional<PipeWriter> writer;
        struct stat st = {};
        if ( lstat((dir.path() + "/logo.png").c_str(), &st) == 0 && S_ISFIFO(st.st_mode) )
            writer.emplace(dir.path() + "/logo.png");
        const LogCapture log;
        NO_DIALOG(frame = buildFrame());
        logged = log.text();
    }
    if ( c.said )
    {
        EXPECT_TRUE(logged.Contains(c.said)) << utf8(logged);
    }
    else
    {
        EXPECT_EQ(utf8(logged), "");
    }
    const wxBitmap shown = control<wxStaticBitmap>(frame, "ID_STATICBITMAP1")->GetBitmap();
    EXPECT_EQ(shown.IsOk() ? shown.GetSize() : wxDefaultSize, c.shown);
    EXPECT_EQ(control<wxWindow>(frame, "ID_STATICBITMAP1")->GetPosition(), wxPoint(1, 1));
    EXPECT_EQ(frame->GetChildren().size(), std::size(kControls));
    ASSERT_NE(fichero, nullptr);
    frame->Show();
    control<wxTextCtrl>(frame, "ID_TEXTCTRL2")->SetValue(L"madrid");
    NO_DIALOG(click(frame, idBuscar));
    EXPECT_EQ(control<wxTextCtrl>(frame, "ID_TEXTCTRL3")->GetValue(), "1");
    EXPECT_EQ(control<wxStaticText>(frame, "ID_STATICTEXT16")->GetLabel(), "MADRID");
    destroyFrame(frame);
}

INSTANTIATE_TEST_SUITE_P(Files, Logos, ::testing::ValuesIn(kLogos),
                         [](const auto& info) { return std::string(info.param.name); });

// The desktop's language as a test leaves it, the catalogs installed (by
// OnInit() among others) and the C library's messages, put back as they were
// for the tests that follow.
class DesktopLanguageRestored
{
public:
    DesktopLanguageRestored() : m_messages(std::setlocale(LC_MESSAGES, nullptr)) {}
    ~DesktopLanguageRestored()
    {
        wxTranslations::Set(nullptr);
        std::setlocale(LC_MESSAGES, m_messages.c_str());
    }
    DesktopLanguageRestored(const DesktopLanguageRestored&) = delete;
    DesktopLanguageRestored& operator=(const DesktopLanguageRestored&) = delete;

private:
    std::string m_messages;
};

// The toolkit's catalogs translate its own texts through the lookup that the
// program's texts pass too: none of them turns one of the program's into
// another, in any language they are installed for.
TEST(Translations, LeaveTheProgramsTextsAsWritten)
{
    const DesktopLanguageRestored restored;
    const wxArrayString languages = wxTranslations().GetAvailableTranslations("wxstd-3.2");
    ASSERT_NE(languages.Index("es"), wxNOT_FOUND) << "the toolkit's catalogs are not installed";
    for ( const wxString& language : languages )
    {
        SCOPED_TRACE(utf8(language));
        auto* translations = new wxTranslations;
        translations->SetLanguage(language);
        wxTranslations::Set(translations);
        ASSERT_TRUE(translations->AddStdCatalog());
        if ( language == "es" )
        {
            EXPECT_EQ(_("OK"), L"Aceptar") << "the catalog is in use";
        }

        SearchWindow w(kRecords);
        EXPECT_EQ(w.frame()->GetTitle(), "Tesvilo");
        auto row = std::begin(kControls);
        for ( wxWindow* child : w.frame()->GetChildren() )
        {
            SCOPED_TRACE(row->name);
            if ( row->text )
            {
                EXPECT_EQ(textOf(child), row->text);
            }
            ++row;
        }
        EXPECT_EQ(control<wxStaticText>(w.frame(), "ID_STATICTEXT2")->GetLabel(),
                  L"https://tesvilo.example.org/");
        wxMenuBar* bar = w.frame()->GetMenuBar();
        EXPECT_EQ(bar->GetMenuLabel(0), "&Menu");
        EXPECT_EQ(bar->GetMenuLabel(1), "Ayuda");
        wxMenuItem* salir = bar->GetMenu(0)->FindItemByPosition(0);
        EXPECT_EQ(salir->GetItemLabel(), "Salir\tAlt-F4");
        EXPECT_EQ(salir->GetHelp(), "Quit the application");
        wxMenuItem* acerca = bar->GetMenu(1)->FindItemByPosition(0);
        EXPECT_EQ(acerca->GetItemLabel(), "Acerca\tF1");
        EXPECT_EQ(acerca->GetHelp(), "Show info about this application");
        w.buscar();
        EXPECT_EQ(w.coords(), "40.4168,-3.7038");

        ScratchDir empty;
        SeenMessage seen;
        MiFrame* frame = nullptr;
        {
            const wxLogNull quiet; // nor a logo there
            wxTEST_DIALOG(frame = buildFrame(), ExpectMessage(&seen));
        }
        EXPECT_EQ(seen.caption, "TALMIR ..Tesvilo");
        EXPECT_EQ(seen.message, "Error abriendo fichero");
        destroyFrame(frame);
    }
}

TEST(Application, OnInitShowsTheMainWindow)
{
    const DesktopLanguageRestored restored;
    ScratchDir dir;
    dir.write("tesvilo0.txt", kRecords);
    dir.copyLogo();
    resetRecordState();
    const size_t before = wxTopLevelWindows.size();
    NO_DIALOG(ASSERT_TRUE(wxTheApp->OnInit()));
    // the PNG decoder alone is there to read a logo
    const wxList& handlers = wxImage::GetHandlers();
    ASSERT_EQ(handlers.GetCount(), 1u);
    EXPECT_EQ(static_cast<wxImageHandler*>(handlers.GetFirst()->GetData())->GetType(),
              wxBITMAP_TYPE_PNG);
    ASSERT_EQ(wxTopLevelWindows.size(), before + 1);
    auto* frame = dynamic_cast<MiFrame*>(wxTopLevelWindows.GetLast()->GetData());
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(frame->GetParent(), nullptr);
    EXPECT_NE(fichero, nullptr);
    destroyFrame(frame);
}

// Where the program reads its files: the installed program moves into its
// data folder from a folder without a record file; no other copy moves, and
// no folder with a record file of its own is left.
TEST(DataFolder, OnlyTheInstalledProgramLeavesAFolderWithoutARecordFile)
{
    const ScratchDir data;
    data.write("tesvilo0.txt", kRecords);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const struct
    {
        const char* name;
        std::string_view own; // what the folder has as tesvilo0.txt
        bool installed;       // the program running is the installed one
        bool moves;
    } cases[] = {
        { "empty folder, installed", "", true, true },
        { "empty folder, a build", "", false, false },
        { "own record file", "file", true, false },
        { "own record file that is a folder", "folder", true, false },
        { "own dangling link", "link", true, false },
    };
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        const ScratchDir here;
        const std::string own = here.path() + "/tesvilo0.txt";
        if ( c.own == "file" )
        {
            here.write("tesvilo0.txt", kRecords);
        }
        else if ( c.own == "folder" )
        {
            ASSERT_EQ(mkdir(own.c_str(), 0755), 0);
        }
        else if ( c.own == "link" )
        {
            ASSERT_EQ(symlink("gone.txt", own.c_str()), 0);
        }
        const std::string program = c.installed ? self : TESVILO_FIXTURES "/towns.txt";
        EXPECT_EQ(tesvilo::entrarEnDatos(program.c_str(), data.path().c_str(), "tesvilo0.txt"),
                  c.moves);
        EXPECT_EQ(std::filesystem::current_path(), c.moves ? data.path() : here.path());
    }
}

} // anonymous namespace
