// The least a toolkit window of the program's kind costs to start: a frame
// of the program's size with 29 static texts, nothing read, nothing looked
// up. bench_arranque starts it beside the program.
#include <wx/wx.h>

namespace
{

class TrivialApp : public wxApp
{
public:
    bool OnInit() override
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "Trivial");
        frame->SetClientSize(350, 434);
        for ( int i = 0; i < 29; ++i )
            new wxStaticText(frame, wxID_ANY, "-", wxPoint(8 + 120 * (i % 2), 8 + 14 * i));
        frame->Show(true);
        return true;
    }
};

} // anonymous namespace

wxIMPLEMENT_APP(TrivialApp);
