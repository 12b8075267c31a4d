// The main window as built: controls, fonts, colours, menus, the event table,
// the About box, the missing record file, the missing logo and quitting.
#include "support.h"

#include <wx/log.h>
#include <wx/statbmp.h>
#include <wx/tokenzr.h>
#include <wx/translation.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

const char kRecords[] =
    "Comunidad de Madrid:Madrid:MADRID:40,4168:-3,7038:657:3223334:1530000:1693334\n";

} // anonymous namespace

const ControlRow kControls[] = {
    { "ID_BUTTON3", "wxButton", 1032, L"Salir", 100, 360, -1, -1, 0, false },
    { "ID_STATICBITMAP1", "wxStaticBitmap", 1010, nullptr, 1, 1, -1, -1, 0, false },
    { "ID_STATICTEXT1", "wxStaticText", 1010, L"TesviloWx", 99, 8, 129, 19, 13, true },
    { "ID_STATICTEXT2", "wxStaticText", 1010, nullptr, 60, 32, -1, -1, 8, false },
    { "ID_STATICTEXT3", "wxStaticText", 1010, L"Comunidad", 8, 64, -1, -1, 0, false },
    { "ID_STATICTEXT4", "wxStaticText", 1010, L"Provincia", 8, 88, -1, -1, 0, false },
    { "ID_STATICTEXT5", "wxStaticText", 1010, L"Población", 8, 112, -1, -1, 0, false },
    { "ID_STATICTEXT6", "wxStaticText", 1010, L"Latitud", 8, 136, -1, -1, 0, false },
    { "ID_STATICTEXT7", "wxStaticText", 1010, L"Longitud", 144, 136, -1, -1, 0, false },
    { "ID_STATICTEXT8", "wxStaticText", 1010, L"GD (grados decimales)", 8, 160, -1, -1, 8, false },
    { "ID_STATICTEXT9", "wxStaticText", 1010, L"Altitud", 8, 184, -1, -1, 0, false },
    { "ID_STATICTEXT10", "wxStaticText", 1010, L"Habitantes", 8, 208, -1, -1, 0, false },
    { "ID_STATICTEXT11", "wxStaticText", 1010, L"Hombres", 8, 232, -1, -1, 0, false },
    { "ID_STATICTEXT12", "wxStaticText", 1010, L"Mujeres", 8, 256, -1, -1, 0, false },
    { "ID_TEXTCTRL1", "wxTextCtrl", 1010, L"-", 136, 152, 150, 24, 0, false },
    { "ID_TEXTCTRL2", "wxTextCtrl", 1010, L"", 8, 292, 128, 24, 13, true },
    { "ID_BUTTON1", "wxButton", 1030, L"Buscar", 144, 292, 91, 24, 0, false },
    { "ID_STATICTEXT13", "wxStaticText", 1010, L"Encontrados", 8, 330, -1, -1, 0, false },
    { "ID_BUTTON2", "wxButton", 1031, L"Siguiente", 144, 322, 91, 24, 0, false },
    { "ID_TEXTCTRL3", "wxTextCtrl", 1010, L"-", 90, 322, 46, 24, 0, false },
    { "ID_STATICTEXT14", "wxStaticText", 1010, L"-", 104, 64, 128, 14, 11, true },
    { "ID_STATICTEXT15", "wxStaticText", 1010, L"-", 104, 88, -1, -1, 12, true },
    { "ID_STATICTEXT16", "wxStaticText", 1010, L"-", 104, 112, -1, -1, 12, true },
    { "ID_STATICTEXT17", "wxStaticText", 1010, L"-", 64, 136, 64, 14, 10, true },
    { "ID_STATICTEXT18", "wxStaticText", 1010, L"-", 208, 136, 64, 14, 10, true },
    { "ID_STATICTEXT19", "wxStaticText", 1010, L"-", 96, 184, -1, -1, 10, true },
    { "ID_STATICTEXT20", "wxStaticText", 1010, L"-", 96, 208, -1, -1, 10, true },
    { "ID_STATICTEXT21", "wxStaticText", 1010, L"-", 96, 232, -1, -1, 10, true },
    { "ID_STATICTEXT22", "wxStaticText", 1010, L"-", 96, 256, -1, -1, 10, true },
};

namespace
{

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
    NO_DIALOG(
        {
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
    for ( const auto& [type, id] : { std::pair{ wxEVT_BUTTON, int(idSalir) },
                                     std::pair{ wxEVT_MENU, int(wxID_EXIT) } } )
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

// Opens a named pipe for writing, as a writer would come, while the window is
// built: a reader that opened the pipe and waits is let go, to fail on it,
// where it would otherwise wait for ever.
class PipeWriter
{
public:
    explicit PipeWriter(std::string path)
        : m_path(std::move(path)), m_thread([this] { run(); })
    {
    }
    ~PipeWriter()
    {
        m_stop = true;
        m_thread.join();
    }

private:
    void run()
    {
        while ( !m_stop )
        {
            // fails at once with ENXIO while nobody reads
            const int fd = open(m_path.c_str(), O_WRONLY | O_NONBLOCK);
            if ( fd >= 0 )
            {
                close(fd);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    std::string m_path;
    std::atomic<bool> m_stop{ false };
    std::thread m_thread;
};

struct LogoCase
{
    const char* name;
    // makes "logo.png" in the folder, or nothing
    std::function<void(const ScratchDir&)> make;
    bool reported;  // the toolkit reports that it could not load it
};

const LogoCase kLogos[] = {
    { "missing", [](const ScratchDir&) {}, true },
    { "folder", [](const ScratchDir& d) { ASSERT_EQ(mkdir((d.path() + "/logo.png").c_str(), 0755), 0); },
      true },
    { "not_an_image", [](const ScratchDir& d) { d.write("logo.png", "not a picture"); }, true },
    { "named_pipe",
      [](const ScratchDir& d) { ASSERT_EQ(mkfifo((d.path() + "/logo.png").c_str(), 0644), 0); },
      false },
    { "device",
      [](const ScratchDir& d) { ASSERT_EQ(symlink("/dev/null", (d.path() + "/logo.png").c_str()), 0); },
      false },
};

void PrintTo(const LogoCase& c, std::ostream* os)
{
    *os << c.name;
}

class MissingLogo : public ::testing::TestWithParam<LogoCase>
{
};

TEST_P(MissingLogo, WindowOpensWithAnEmptyPictureAndOnlyTheToolkitsReport)
{
    const LogoCase& c = GetParam();
    ScratchDir dir;
    dir.write("tesvilo0.txt", kRecords);
    c.make(dir);
    MiFrame* frame = nullptr;
    wxString logged;
    {
        std::optional<PipeWriter> writer;
        struct stat st{};
        if ( lstat((dir.path() + "/logo.png").c_str(), &st) == 0 && S_ISFIFO(st.st_mode) )
            writer.emplace(dir.path() + "/logo.png");
        const LogCapture log;
        NO_DIALOG(frame = buildFrame());
        logged = log.text();
    }
    if ( c.reported )
    {
        EXPECT_TRUE(logged.Contains("Failed to load image from file")) << utf8(logged);
        EXPECT_TRUE(logged.Contains("logo.png")) << utf8(logged);
    }
    else
    {
        EXPECT_EQ(utf8(logged), "") << "handed to the image loader";
    }
    EXPECT_FALSE(control<wxStaticBitmap>(frame, "ID_STATICBITMAP1")->GetBitmap().IsOk());
    EXPECT_EQ(control<wxWindow>(frame, "ID_STATICBITMAP1")->GetPosition(), wxPoint(1, 1));
    EXPECT_EQ(frame->GetChildren().size(), std::size(kControls));
    EXPECT_NE(fichero, nullptr);
    destroyFrame(frame);
}

INSTANTIATE_TEST_SUITE_P(Logos, MissingLogo, ::testing::ValuesIn(kLogos),
                         [](const auto& info) { return std::string(info.param.name); });

// The toolkit's catalogs translate its own texts through the lookup that the
// program's texts pass too: none of them turns one of the program's into
// another, in any language they are installed for.
TEST(Translations, LeaveTheProgramsTextsAsWritten)
{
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
        EXPECT_EQ(control<wxStaticText>(w.frame(), "ID_STATICTEXT2")->GetLabel(), pagina);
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
            const wxLogNull quiet;  // nor a logo there
            wxTEST_DIALOG(frame = buildFrame(), ExpectMessage(&seen));
        }
        EXPECT_EQ(seen.caption, "TALMIR ..Tesvilo");
        EXPECT_EQ(seen.message, "Error abriendo fichero");
        destroyFrame(frame);
    }
    wxTranslations::Set(nullptr);
}

TEST(Application, OnInitShowsTheMainWindow)
{
    ScratchDir dir;
    dir.write("tesvilo0.txt", kRecords);
    dir.copyLogo();
    resetRecordState();
    wxLogNull quiet;  // the image handlers are registered a second time
    const size_t before = wxTopLevelWindows.size();
    ASSERT_TRUE(wxTheApp->OnInit());
    ASSERT_EQ(wxTopLevelWindows.size(), before + 1);
    auto* frame = dynamic_cast<MiFrame*>(wxTopLevelWindows.GetLast()->GetData());
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(frame->GetParent(), nullptr);
    EXPECT_NE(fichero, nullptr);
    destroyFrame(frame);
}

} // anonymous namespace
