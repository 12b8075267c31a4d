// The helpers of tests/support.h.
#include "support.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

void PrintTo(const wxString& s, std::ostream* os)
{
    *os << '"' << s.utf8_string() << '"';
}

ScratchDir::ScratchDir()
{
    char tmpl[] = "/tmp/tesvilo-test-XXXXXX";
    m_path = mkdtemp(tmpl);
    m_previous = std::filesystem::current_path().string();
    std::filesystem::current_path(m_path);
}

ScratchDir::~ScratchDir()
{
    std::filesystem::current_path(m_previous);
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
    EXPECT_FALSE(ec) << ec.message();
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
    cerrar();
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

void settleFrames(int ms)
{
    for ( int t = 0; t < ms; t += 10 )
    {
        settle();
        wxMilliSleep(10);
    }
    settle();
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
    return control<wxStaticText>(m_frame, valores[k])->GetLabelText();
}
