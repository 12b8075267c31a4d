// The record file's rules: splitting a line, long lines read in pieces, and
// whatever a user may drop in as the record file.
#include "awkward.h"
#include "registros.h"
#include "support.h"

#include <wx/statbmp.h>

#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::string_literals;

namespace
{

// One input line for partir and what it must yield. When record is false the fields stay empty,
// because the test moves on before it reads them.
struct SplitCase
{
    std::string line;
    bool record;
    std::vector<std::string> fields; // for a record: fields 0..8
};

// The ninth field takes whatever follows the eighth colon, newline and further colons included, so
// ten colons still give nine fields. In the last row 183 letters plus eight pairs of a colon and a
// digit make 183 + 16 = 199 bytes.
const SplitCase kSplits[] = {
    { "a:b:c:d:e:f:g:h:i\n", true, { "a", "b", "c", "d", "e", "f", "g", "h", "i\n" } },
    { "a:b:c:d:e:f:g:h:i", true, { "a", "b", "c", "d", "e", "f", "g", "h", "i" } },
    { "a:b:c:d:e:f:g:h:i:j:k\n", true, { "a", "b", "c", "d", "e", "f", "g", "h", "i:j:k\n" } },
    { "::::::::", true, { "", "", "", "", "", "", "", "", "" } },
    { "a:b:c:d:e:f:g:h\n", false, {} },
    { "", false, {} },
    { "\n", false, {} },
    { "no colons at all\n", false, {} },
    // the longest line a read returns: 199 bytes
    { std::string(183, 'x') + ":1:2:3:4:5:6:7:8",
      true,
      { std::string(183, 'x'), "1", "2", "3", "4", "5", "6", "7", "8" } },
};

TEST(Split, TurnsTheFirstEightColonsIntoFields)
{
    for ( const SplitCase& c : kSplits )
    {
        SCOPED_TRACE(c.line);
        char line[256];
        int32_t parts[10] = {};
        // Filling the buffer first means that a field left without its end would run on into Z's
        // and fail the comparison, rather than stop at a zero that happened to be there.
        std::memset(line, 'Z', sizeof line);
        // The extra byte is the terminating null, which must overwrite one of the Z's for the line
        // to end where the case says.
        std::memcpy(line, c.line.c_str(), c.line.size() + 1);
        ASSERT_EQ(tesvilo::partir(line, parts), c.record);
        if ( !c.record )
            continue;
        for ( int k = 0; k < 9; ++k )
            EXPECT_EQ(tesvilo::campo(line, parts, k), c.fields[k]) << "field " << k;
        // The first offset is that of the second field, one past the first colon: 2 for "a:b:...",
        // 1 for a line that begins with a colon, 184 for the longest line.
        EXPECT_EQ(parts[0], int32_t(c.fields[0].size() + 1));
    }
}

// A refused line is not left untouched: its colons have already become string ends. Here they
// stand at 2, 4 and so on up to 14, so the first offset is 3 and the seventh 15.
TEST(Split, ALineWithSevenColonsKeepsTheOffsetsFound)
{
    char line[256] = "ab:c:d:e:f:g:h:i\n";
    int32_t parts[10] = {};
    ASSERT_FALSE(tesvilo::partir(line, parts));
    EXPECT_EQ(parts[0], 3);
    EXPECT_EQ(parts[6], 15);
    EXPECT_EQ(line[2], '\0');
}

// The time is kept beside the bytes because writing the same content back would leave the bytes
// equal and still change the time.
struct FileStamp
{
    std::string bytes;
    struct timespec mtime;
};

// The check is an EXPECT because a fatal assertion can only be used in a function that returns
// void.
FileStamp stamp(const std::string& path)
{
    struct stat st = {};
    EXPECT_EQ(stat(path.c_str(), &st), 0);
    return { readFile(path), st.st_mtim };
}

class BadInputTable : public ::testing::TestWithParam<BadInput>
{
};

TEST_P(BadInputTable, CountsByTheRulesAndLeavesTheFileAlone)
{
    const BadInput& c = GetParam();
    SearchWindow w(c.bytes());
    const std::string path = w.dir().path() + "/tesvilo0.txt";
    // Taken with the window already built, so the comparison covers the searches and steps below,
    // not the set-up.
    const FileStamp before = stamp(path);

    // a scan that never ends fails the run instead of hanging it
    alarm(60);
    NO_DIALOG({
        w.type(c.typed);
        w.buscar();
        EXPECT_EQ(w.count(), c.count);
        EXPECT_EQ(w.value(2), wxString::FromUTF8(c.town));
        if ( c.community )
        {
            EXPECT_EQ(w.value(0), wxString::FromUTF8(c.community));
        }
        for ( int i = 0; i < 3; ++i )
            w.siguiente();
    });
    // Cancels the pending alarm, which would otherwise end the process in the middle of a later
    // test.
    alarm(0);

    const FileStamp after = stamp(path);
    EXPECT_TRUE(after.bytes == before.bytes) << "the record file changed";
    EXPECT_EQ(after.mtime.tv_sec, before.mtime.tv_sec);
    EXPECT_EQ(after.mtime.tv_nsec, before.mtime.tv_nsec);
}

INSTANTIATE_TEST_SUITE_P(RecordFiles, BadInputTable, ::testing::ValuesIn(badInputs()),
                         [](const ::testing::TestParamInfo<BadInput>& info) {
                             std::string name;
                             // GoogleTest takes only letters, digits and underscores in a test's
                             // name, and no name twice, so two inputs must differ in more than
                             // punctuation. The cast is needed because isalnum is undefined for a
                             // negative char.
                             for ( const char* p = info.param.name; *p; ++p )
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// A record file that is missing, or is not a regular file, cannot be opened:
// a folder, a named pipe (which would block the start until a writer came,
// and cannot seek back), a device (which never ends).
struct NotAFile
{
    const char* name;
    // Returns 0 on success, as mkdir, mkfifo and symlink do, and the test stops on anything else.
    // The missing file's row makes nothing and returns 0.
    std::function<int(const std::string& path)> make;
    bool writer = false; // a writer waits on the named pipe for a reader
};

// GoogleTest finds this by overload and prints the case's name in its reports; without it the
// struct would be shown as raw bytes.
void PrintTo(const NotAFile& c, std::ostream* os)
{
    *os << c.name;
}

// Whether anything opened a file since the watch began, as the kernel saw it.
class OpenWatch
{
public:
    // Non-blocking, or the read in opened() would wait for an event when nothing had opened the
    // file.
    explicit OpenWatch(const std::string& path) : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        EXPECT_GE(inotify_add_watch(m_fd, path.c_str(), IN_OPEN), 0);
    }
    ~OpenWatch() { close(m_fd); }
    // Reading takes the events out of the queue, so a second call reports only what was opened
    // since the first. With an empty queue read returns -1, which counts as not opened.
    bool opened() const
    {
        char events[4096];
        return read(m_fd, events, sizeof events) > 0;
    }

private:
    int m_fd;
};

const NotAFile kNotFiles[] = {
    { "missing", [](const std::string&) { return 0; } },
    { "folder", [](const std::string& p) { return mkdir(p.c_str(), 0755); } },
    { "named_pipe", [](const std::string& p) { return mkfifo(p.c_str(), 0644); } },
    // opening it for reading would let the writer in
    { "named_pipe_with_a_writer_waiting",
      [](const std::string& p) { return mkfifo(p.c_str(), 0644); }, true },
    { "link_to_dev_zero", [](const std::string& p) { return symlink("/dev/zero", p.c_str()); } },
    { "link_to_dev_urandom",
      [](const std::string& p) { return symlink("/dev/urandom", p.c_str()); } },
};

class NotAFileTable : public ::testing::TestWithParam<NotAFile>
{
};

TEST_P(NotAFileTable, IsReportedAndTheWindowWorksWithoutData)
{
    ScratchDir dir;
    dir.copyLogo();
    const std::string path = dir.path() + "/tesvilo0.txt";
    ASSERT_EQ(GetParam().make(path), 0);
    struct stat st = {};
    // lstat does not follow links, so the rows that link to a device are not taken for pipes, and
    // a missing path fails here and leaves pipe false.
    const bool pipe = lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
    std::optional<OpenWatch> watch;
    if ( pipe )
        watch.emplace(path);
    // Started after the watch is in place, so that no opening of the pipe from here on goes
    // unrecorded.
    std::optional<PipeWriter> writer;
    if ( GetParam().writer )
        writer.emplace(path);
    // a start that blocks ends the run instead of hanging it
    alarm(60);
    SeenMessage seen;
    MiFrame* frame = nullptr;
    wxTEST_DIALOG(frame = buildFrame(), ExpectMessage(&seen));
    ASSERT_NE(frame, nullptr);
    if ( watch )
    {
        EXPECT_FALSE(watch->opened()) << "a named pipe was opened";
    }
    EXPECT_EQ(seen.times, 1);
    EXPECT_EQ(seen.caption, "TALMIR ..Tesvilo");
    EXPECT_EQ(seen.message, "Error abriendo fichero");
    // These two bits must be set and those of the next check must not; other bits, such as an
    // icon, are left open.
    EXPECT_EQ(seen.style & (wxOK | wxCENTRE), wxOK | wxCENTRE);
    EXPECT_EQ(seen.style & (wxCANCEL | wxYES_NO | wxHELP), 0);
    EXPECT_EQ(seen.parent, nullptr);
    EXPECT_EQ(fichero, nullptr);
    EXPECT_FALSE(frame->IsShown()) << "the box comes before the window is shown";

    // the window is complete, and the search buttons do nothing
    EXPECT_EQ(frame->GetChildren().size(), 29u);
    NO_DIALOG({
        control<wxTextCtrl>(frame, "ID_TEXTCTRL2")->SetValue("madrid");
        click(frame, idBuscar);
        click(frame, idSiguiente);
    });
    alarm(0);
    // With a record file open, Buscar puts the key in capitals in the box. That it is still in
    // lower case shows that the click stopped before touching the display.
    EXPECT_EQ(control<wxTextCtrl>(frame, "ID_TEXTCTRL2")->GetValue(), "madrid");
    EXPECT_EQ(control<wxTextCtrl>(frame, "ID_TEXTCTRL3")->GetValue(), "-");
    EXPECT_EQ(control<wxStaticText>(frame, "ID_STATICTEXT16")->GetLabel(), "-");

    // and Salir just closes the window
    click(frame, idSalir);
    // The toolkit deletes a closed window later, so a second click can still reach it, here with
    // no record file open either time.
    click(frame, idSalir);
    EXPECT_TRUE(frame->IsBeingDeleted() || wxPendingDelete.Member(frame));
    destroyFrame(frame);
}

INSTANTIATE_TEST_SUITE_P(RecordFiles, NotAFileTable, ::testing::ValuesIn(kNotFiles),
                         [](const ::testing::TestParamInfo<NotAFile>& info) {
                             return std::string(info.param.name);
                         });

TEST(BadInput, ALinkToARecordFileIsFollowed)
{
    ScratchDir dir;
    dir.copyLogo();
    dir.write("towns.txt", "C:P:MADRID:1:2:3:4:5:6\n");
    // A relative target is resolved from the link's own folder, so this points at the towns.txt
    // beside it. What counts is the kind of file at the end of the link: the links to devices
    // above are refused.
    ASSERT_EQ(symlink("towns.txt", (dir.path() + "/tesvilo0.txt").c_str()), 0);
    MiFrame* frame = nullptr;
    NO_DIALOG({
        frame = buildFrame();
        control<wxTextCtrl>(frame, "ID_TEXTCTRL2")->SetValue("madrid");
        click(frame, idBuscar);
    });
    EXPECT_EQ(control<wxTextCtrl>(frame, "ID_TEXTCTRL3")->GetValue(), "1");
    EXPECT_EQ(control<wxStaticText>(frame, "ID_STATICTEXT16")->GetLabel(), "MADRID");
    destroyFrame(frame);
}

// No writer ever comes to this pipe, so a plain open for reading would block until the alarm. The
// logo is optional: no dialog appears and the record file is open all the same.
TEST(BadInput, ALogoThatIsANamedPipeLeavesAnEmptyPicture)
{
    ScratchDir dir;
    dir.write("tesvilo0.txt", "C:P:MADRID:1:2:3:4:5:6\n");
    ASSERT_EQ(mkfifo((dir.path() + "/logo.png").c_str(), 0644), 0);
    alarm(60);
    MiFrame* frame = nullptr;
    NO_DIALOG(frame = buildFrame());
    alarm(0);
    EXPECT_FALSE(control<wxStaticBitmap>(frame, "ID_STATICBITMAP1")->GetBitmap().IsOk());
    EXPECT_NE(fichero, nullptr);
    destroyFrame(frame);
}

TEST(BadInput, FileTruncatedBetweenBuscarAndSiguiente)
{
    const std::string first = "C:P:MADRID:1:2:3:4:5:6\n";
    SearchWindow w(first + "C:P:MADRID DOS:1:2:3:4:5:6\nC:P:MADRID TRES:1:2:3:4:5:6\n");
    w.type("madrid");
    w.buscar();
    ASSERT_EQ(w.count(), "3");
    ASSERT_EQ(w.value(2), "MADRID");
    // Cuts the file to 23 bytes, exactly the first line. Buscar has already counted the other two,
    // yet they must not turn up in the steps that follow.
    ASSERT_EQ(truncate((w.dir().path() + "/tesvilo0.txt").c_str(), first.size()), 0);
    w.siguiente();
    w.siguiente();
    EXPECT_EQ(w.value(2), "MADRID");
    // Siguiente does not count again, so the 3 stays until the next Buscar goes through the
    // shortened file.
    EXPECT_EQ(w.count(), "3");
    w.buscar();
    EXPECT_EQ(w.count(), "1");
}

TEST(BadInput, FileGrownBetweenBuscarAndSiguiente)
{
    SearchWindow w("C:P:MADRID:1:2:3:4:5:6\n");
    w.type("madrid");
    w.buscar();
    ASSERT_EQ(w.count(), "1");
    // The first line is unchanged, so the new one starts just where the scan stopped. Buscar had
    // met the end of the file there, and that must not keep Siguiente from reading on.
    w.dir().write("tesvilo0.txt", "C:P:MADRID:1:2:3:4:5:6\nC:P:MADRID NUEVO:1:2:3:4:5:6\n");
    w.siguiente();
    EXPECT_EQ(w.value(2), "MADRID NUEVO");
    EXPECT_EQ(w.count(), "1");
    w.buscar();
    EXPECT_EQ(w.count(), "2");
}

TEST(BadInput, FileRewrittenInPlaceBetweenTwoSearches)
{
    // more than the C library's own buffer of a stream, so that its start
    // has been read before the rewrite
    std::string rest;
    // Each line takes 51 to 53 bytes, so the 300 come to more than 15 KB.
    for ( int i = 0; i < 300; ++i )
        rest += "Andalucía:Almería:AGUADULCE " + std::to_string(i) + ":36,8:-2,6:11:9:4:5\n";
    SearchWindow w("Comunidad de Madrid:Madrid:MADRID:40,4:-3,7:657:3:1:2\n" + rest);
    w.type("a");
    w.buscar();
    // The key becomes "A", which is in MADRID and in each AGUADULCE: 1 + 300 matches.
    ASSERT_EQ(w.count(), "301");
    w.siguiente();
    ASSERT_EQ(w.value(2), "AGUADULCE 0");

    // as `cp` or an editor saving over it does: the same file, 5 bytes shorter
    w.dir().write("tesvilo0.txt", "Comunidad de Madrid:Madrid:MAD:40,4:-3:1:3:1:2\n" + rest);
    // The first line is now shorter and all later ones start earlier, so old buffered text would
    // still show MADRID, and old offsets would land inside a line.
    w.buscar();
    EXPECT_EQ(w.count(), "301");
    EXPECT_EQ(w.value(2), "MAD");
    for ( const char* town : { "AGUADULCE 0", "AGUADULCE 1", "AGUADULCE 2" } )
    {
        w.siguiente();
        // The community is the first field, so a read that began in the middle of a line would
        // show it cut or replaced.
        EXPECT_EQ(w.value(0), L"Andalucía");
        EXPECT_EQ(w.value(2), town);
    }
}

} // anonymous namespace
