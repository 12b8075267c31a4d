// Helpers shared by the in-process tests: a scratch folder holding a record
// file, the real main window built in it, and message boxes caught.
#ifndef TESVILO_TESTS_SUPPORT_H
#define TESVILO_TESTS_SUPPORT_H

#include <gtest/gtest.h>

#define wxTEST_DIALOG_HOOK_CLASS GtestModalHook
#include <wx/testing.h>
#include <wx/wx.h>

#include "main.h"

#include <atomic>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Lets GoogleTest print a wxString that differs, as UTF-8.
void PrintTo(const wxString& s, std::ostream* os);

// Dialog expectations that are not met fail the running test.
class GtestModalHook : public wxTestingModalHook
{
public:
    using wxTestingModalHook::wxTestingModalHook;

protected:
    void ReportFailure(const wxString& msg) override { ADD_FAILURE() << msg.utf8_string(); }

    // An unexpected dialog is dismissed instead of blocking the run.
    int Enter(wxDialog* dlg) override
    {
        const int rc = wxTestingModalHook::Enter(dlg);
        return rc == wxID_NONE ? wxID_CANCEL : rc;
    }
};

// Runs code that must show no dialog at all.
#define NO_DIALOG(code)                                                                            \
    {                                                                                              \
        GtestModalHook wx_hook(__FILE__, __LINE__, __func__);                                      \
        code;                                                                                      \
        wx_hook.CheckUnmetExpectations();                                                          \
    }

// What a message box showed.
struct SeenMessage
{
    wxString caption;
    wxString message;
    long style = 0;
    wxWindow* parent = nullptr;
    int times = 0;
};

// Expects one message box, records it and dismisses it with OK.
class ExpectMessage : public wxExpectModalBase<wxMessageDialog, ExpectMessage>
{
public:
    explicit ExpectMessage(SeenMessage* seen) : m_seen(seen) {}

protected:
    int OnInvoked(wxMessageDialog* dlg) const override
    {
        m_seen->caption = dlg->GetCaption();
        m_seen->message = dlg->GetMessage();
        m_seen->style = dlg->GetMessageDialogStyle();
        m_seen->parent = dlg->GetParent();
        ++m_seen->times;
        return wxID_OK;
    }

private:
    SeenMessage* m_seen;
};

// A scratch folder that becomes the working directory while it lives.
class ScratchDir
{
public:
    ScratchDir();
    ~ScratchDir();
    const std::string& path() const { return m_path; }
    // Writes the record file (or any file) in the folder.
    void write(const std::string& name, const std::string& bytes) const;
    void copyLogo() const;

private:
    std::string m_path;
    std::string m_previous;
};

// Compares a "Buscar" and the walk of every following "Siguiente" on the
// file at path for key, with each of the scan's vector targets, against the
// plain reading. Returns the plain reading's count.
int64_t compareTargets(const std::string& path, const std::string& key);

std::string readFile(const std::string& path);

// A record file's line whose field k holds value, the others short.
std::string recordWith(int k, const std::wstring& value);

// Opens a named pipe for writing, as a writer would come, while it lives: a
// reader that opened the pipe and waits is let go, to fail on it, where it
// would otherwise wait for ever; one that never opens it is never met.
class PipeWriter
{
public:
    explicit PipeWriter(std::string path);
    ~PipeWriter();
    PipeWriter(const PipeWriter&) = delete;
    PipeWriter& operator=(const PipeWriter&) = delete;

private:
    void run();

    std::string m_path;
    std::atomic<bool> m_stop{ false };
    std::thread m_thread;
};

// Forgets the record file and the current record, as at program start.
void resetRecordState();

// Builds the real main window in the working directory. The record file must
// be there, or the caller must catch the message box.
MiFrame* buildFrame();
// Destroys a frame and lets the toolkit finish deleting it.
void destroyFrame(MiFrame* frame);
// Lets pending events and deletions run.
void settle();
// Lets GTK draw a few frames too: a new font or style takes effect at the
// next frame.
void settleFrames(int ms = 200);

template <class T>
T* control(wxWindow* frame, const char* name)
{
    wxWindow* w = wxWindow::FindWindowByName(name, frame);
    return dynamic_cast<T*>(w);
}

// Sends a command event through the frame's event table, as a click would.
void command(wxWindow* frame, wxEventType type, int id);
inline void click(wxWindow* frame, int id)
{
    command(frame, wxEVT_BUTTON, id);
}

std::string utf8(const wxString& s);

// The name a screen reader reads for a control.
std::string accessibleName(wxWindow* w);

struct ControlRow
{
    const char* name;
    const char* kind;
    int id;
    const wchar_t* text; // nullptr: not a text (the logo)
    int x, y, w, h;      // w, h of -1: the toolkit's default size
    int points;          // 0: the toolkit's default font
    bool bold;
};

// Every child of the frame, in the order in which it is created, at the
// desktop's usual text: a copy of its own, which pins the window's layout.
extern const ControlRow kControls[29];

// The value label of field k, found as a person finds it: beside the
// caption of that field, on its row.
wxStaticText* valueLabel(wxWindow* frame, int k);

// Where GTK draws a control's text, in its frame's client coordinates.
struct DrawnText
{
    std::string text;
    wxRect logical; // the text's box, as the font lays it out
    wxRect ink;     // the pixels it covers
    wxRect inside;  // the control's room for it: a box's inside its border
    wxPoint origin; // where the layout's own (0, 0) stands
    int lines = 0;
    bool ellipsized = false;
};

// The text that a label, a button or a box draws, as the control was last
// laid out; none for other controls.
std::optional<DrawnText> drawnText(wxWindow* control);

// The window's controls that draw a text, with what they draw.
std::vector<std::pair<wxWindow*, DrawnText>> drawnTexts(wxWindow* frame);

// The desktop's font size and text scaling, set while it lives, through
// GTK's own settings as a desktop sets them; the font's family stays the
// desktop's.
class Desktop
{
public:
    Desktop(int points, double scale);
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

private:
    std::string m_font;
    int m_dpi = 0;
};

// The frame's client area, drawn as GTK draws it on the screen.
wxImage screenshot(wxWindow* frame);

// A window on a record file, with the usual steps of a session.
class SearchWindow
{
public:
    explicit SearchWindow(const std::string& records);
    ~SearchWindow();
    MiFrame* frame() const { return m_frame; }
    void type(const wxString& key);
    void buscar() { click(m_frame, idBuscar); }
    void siguiente() { click(m_frame, idSiguiente); }
    wxString box() const;
    wxString count() const;
    wxString coords() const;
    // The text of the value label of field k.
    wxString value(int k) const;
    const ScratchDir& dir() const { return m_dir; }

private:
    ScratchDir m_dir;
    MiFrame* m_frame = nullptr;
};

// The notifications shown while it lives, as the accessibility bridge hears
// of them: what a screen reader is told.
class Heard
{
public:
    Heard();
    ~Heard();
    Heard(const Heard&) = delete;
    Heard& operator=(const Heard&) = delete;
    bool listening() const { return m_hook != 0; }

    // The messages told since the last call, and the accessible objects of
    // the windows they came from.
    std::vector<std::pair<std::string, void*>> take();

private:
    unsigned m_hook;
};

#endif
