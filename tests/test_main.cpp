// Entry point of the in-process tests: starts the toolkit on the display,
// runs every test and shuts the toolkit down again.
#include "support.h"

#include <wx/evtloop.h>
#include <wx/imagpng.h>

#include <cstdio>
#include <cstdlib>

namespace
{

void failOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg)
{
    ADD_FAILURE() << "toolkit assertion " << cond.utf8_string() << " " << msg.utf8_string()
                  << " in " << func.utf8_string() << " at " << file.utf8_string() << ":" << line;
}

} // anonymous namespace

// The application object that the toolkit creates when it starts, as the
// program's own entry point does.
wxIMPLEMENT_APP_NO_MAIN(MiAplicacion);

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // listing the tests (--gtest_list_tests) needs no display
    if ( ::testing::GTEST_FLAG(list_tests) )
        return RUN_ALL_TESTS();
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
    // the image decoders the program registers: PNG's alone
    wxImage::CleanUpHandlers();
    wxImage::AddHandler(new wxPNGHandler);
    const wxEventLoopGuarantor loop;
    const int rc = RUN_ALL_TESTS();
    wxEntryCleanup();
    return rc;
}
