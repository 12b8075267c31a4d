// Entry point of the in-process tests: starts the toolkit on the display,
// runs every test and shuts the toolkit down again.
#include "support.h"

#include <wx/evtloop.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unistd.h>

ScratchDir::ScratchDir()
{
    char tmpl[] = "/tmp/tesvilo-test-XXXXXX";
    m_path = mkdtemp(tmpl);
    char cwd[4096];
    m_previous = getcwd(cwd, sizeof cwd);
    EXPECT_EQ(chdir(m_path.c_str()), 0);
}

ScratchDir::~ScratchDir()
{
    EXPECT_EQ(chdir(m_previous.c_str()), 0);
    const std::string cmd = "rm -rf '" + m_path + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

void ScratchDir::write(const std::string& name, const std::string& bytes) const
{
    std::ofstream out(m_path + "/" + name, std::ios::binary);
    out << bytes;
}

void ScratchDir::copyLogo() const
{
    write("logo.png", readFile(TESVILO_LOGO));
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

void resetRecordState()
{
    recordClose();
    std::memset(VARI, 0, sizeof VARI);
    std::memset(Partes, 0, sizeof Partes);
    std::memset(mypoblacion, 0, sizeof mypoblacion);
    encontrados = 0;
}

MiFrame* buildFrame()
{
    resetRecordState();
    return new MiFrame(nullptr, wxID_ANY);
}

void settle()
{
    for ( int i = 0; i < 5; ++i )
    {
        wxYield();
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();  // deletes the windows closed
    }
}

void destroyFrame(MiFrame* frame)
{
    if ( frame && !frame->IsBeingDeleted() )
        frame->Destroy();
    settle();
    resetRecordState();
}

void command(wxWindow* frame, wxEventType type, int id)
{
    wxCommandEvent event(type, id);
    event.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(event);
}

std::string utf8(const wxString& s)
{
    return s.utf8_string();
}

SearchWindow::SearchWindow(const std::string& records)
{
    m_dir.write("tesvilo0.txt", records);
    m_dir.copyLogo();
    m_frame = buildFrame();
}

SearchWindow::~SearchWindow()
{
    destroyFrame(m_frame);
}

void SearchWindow::type(const wxString& key)
{
    control<wxTextCtrl>(m_frame, "ID_TEXTCTRL2")->SetValue(key);
}

wxString SearchWindow::box() const
{
    return control<wxTextCtrl>(m_frame, "ID_TEXTCTRL2")->GetValue();
}

wxString SearchWindow::count() const
{
    return control<wxTextCtrl>(m_frame, "ID_TEXTCTRL3")->GetValue();
}

wxString SearchWindow::coords() const
{
    return control<wxTextCtrl>(m_frame, "ID_TEXTCTRL1")->GetValue();
}

wxString SearchWindow::value(int k) const
{
    const std::string name = "ID_STATICTEXT" + std::to_string(14 + k);
    return control<wxStaticText>(m_frame, name.c_str())->GetLabelText();
}

namespace
{

void failOnAssert(const wxString& file, int line, const wxString& func,
                  const wxString& cond, const wxString& msg)
{
    ADD_FAILURE() << "toolkit assertion " << cond.utf8_string() << " "
                  << msg.utf8_string() << " in " << func.utf8_string()
                  << " at " << file.utf8_string() << ":" << line;
}

} // anonymous namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if ( !std::getenv("DISPLAY") )
    {
        std::fprintf(stderr, "These tests need a display: run them with `make test`,"
                             " which starts a private Xvfb.\n");
        return 2;
    }
    wxSetAssertHandler(failOnAssert);
    if ( !wxEntryStart(argc, argv) )
    {
        std::fprintf(stderr, "The toolkit could not start on DISPLAY=%s.\n",
                     std::getenv("DISPLAY"));
        return 2;
    }
    // The toolkit's log window is modal and would stop the run.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxInitAllImageHandlers();
    const wxEventLoopGuarantor loop;
    const int rc = RUN_ALL_TESTS();
    wxEntryCleanup();
    return rc;
}
