// A record file whose reads fail part of the way, as on a failing disk or
// share: "Buscar" and "Siguiente" tell the user, the count box shows no
// count, and the record shown stays as it was. The stream is glibc's
// fopencookie() over the file's bytes, swapped in for the program's own.
#include "support.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace
{

// The bytes of a record file and a position in them. Once told to, the
// reads of one pass (from a rewind on) fail from a byte on: a read that
// reaches the byte returns what lies before it, the next one fails.
struct FailingFile
{
    std::string bytes;
    size_t pos = 0;
    int passes = 0;      // rewinds so far
    int failingPass = 0; // 0: none fails
    size_t failFrom = 0;

    bool failing() const { return failingPass != 0 && passes == failingPass; }
};

ssize_t readCookie(void* cookie, char* buf, size_t size)
{
    auto* f = static_cast<FailingFile*>(cookie);
    size_t end = f->bytes.size();
    if ( f->failing() )
    {
        if ( f->pos >= f->failFrom )
        {
            errno = EIO;
            return -1;
        }
        end = std::min(end, f->failFrom);
    }
    const size_t n = std::min(size, end - std::min(end, f->pos));
    std::memcpy(buf, f->bytes.data() + f->pos, n);
    f->pos += n;
    return static_cast<ssize_t>(n);
}

int seekCookie(void* cookie, off64_t* offset, int whence)
{
    auto* f = static_cast<FailingFile*>(cookie);
    const off64_t base = whence == SEEK_SET   ? 0
                         : whence == SEEK_CUR ? off64_t(f->pos)
                                              : off64_t(f->bytes.size());
    if ( base + *offset < 0 )
        return -1;
    f->pos = size_t(base + *offset);
    if ( whence == SEEK_SET && *offset == 0 )
        ++f->passes;
    *offset = off64_t(f->pos);
    return 0;
}

// A record line of 80 bytes.
std::string record(const std::string& town)
{
    std::string line = "C:P:" + town + ":40,1:-3,2:1:2:3:";
    return line + std::string(79 - line.size(), '4') + "\n";
}

// CERCA first; LEJANO twice, far beyond the blocks that a scan reads first.
std::string recordFile()
{
    std::string all = record("CERCA");
    for ( int i = 0; all.size() < 450000; ++i )
        all += record("PUEBLO " + std::to_string(i));
    all += record("LEJANO UNO");
    while ( all.size() < 500000 )
        all += record("OTRO");
    all += record("LEJANO DOS");
    while ( all.size() < 600000 )
        all += record("OTRO MAS");
    return all;
}

enum class Failing
{
    CountPass,  // the count of a "Buscar"
    SecondPass, // its second pass, to the first match
    Step,       // a "Siguiente"
};

struct ReadErrorCase
{
    const char* name;
    Failing when;
    size_t failFrom;
};

void PrintTo(const ReadErrorCase& c, std::ostream* os)
{
    *os << c.name;
}

// The blocks of a count are 256 KiB; a step's start at 4 KiB and double, so
// that the sixth ends at 252 KiB. Each error falls where a block ends (the
// next read fails at once) or inside one (a read returns part of a block,
// the next one fails).
const ReadErrorCase kCases[] = {
    { "count pass, at a block's end", Failing::CountPass, 256 * 1024 },
    { "count pass, inside a block", Failing::CountPass, 300000 },
    { "count pass, at once", Failing::CountPass, 0 },
    { "second pass, at a block's end", Failing::SecondPass, 252 * 1024 },
    { "second pass, inside a block", Failing::SecondPass, 300000 },
    { "step, at once", Failing::Step, 0 },
    { "step, inside a block", Failing::Step, 480000 },
    // inside the line of the match that the step reads on to: once the file
    // reads again, the next step takes that line up from its start
    { "step, inside the next match", Failing::Step, 500040 },
};

class ReadError : public ::testing::TestWithParam<ReadErrorCase>
{
};

TEST_P(ReadError, IsToldAndLeavesNoCount)
{
    const ReadErrorCase& c = GetParam();
    // outlives the window, which closes the stream
    FailingFile file{ recordFile() };
    SearchWindow w(file.bytes);
    // a message box has its window as its parent only while that is shown
    w.frame()->Show();
    cerrar();
    const cookie_io_functions_t io = { readCookie, nullptr, seekCookie, nullptr };
    fichero = fopencookie(&file, "r", io);
    ASSERT_NE(fichero, nullptr);
    // as the program's own stream, without a buffer of its own
    ASSERT_EQ(std::setvbuf(fichero, nullptr, _IONBF, 0), 0);

    // what is shown before the error
    NO_DIALOG({
        w.type("cerca");
        w.buscar();
        if ( c.when == Failing::Step )
        {
            w.type("lejano");
            w.buscar();
        }
    });
    const wxString shown = w.value(2);
    ASSERT_EQ(shown, c.when == Failing::Step ? "LEJANO UNO" : "CERCA");

    // a Buscar rewinds twice: the count's pass, then the second one
    file.failingPass = file.passes + (c.when == Failing::SecondPass ? 2 : 1);
    if ( c.when == Failing::Step )
        file.failingPass = file.passes;
    file.failFrom = c.failFrom;
    SeenMessage seen;
    // the message box tells it: the screen reader is told nothing else
    Heard heard;
    ASSERT_TRUE(heard.listening());
    if ( c.when == Failing::Step )
    {
        wxTEST_DIALOG(w.siguiente(), ExpectMessage(&seen));
    }
    else
    {
        w.type("lejano");
        wxTEST_DIALOG(w.buscar(), ExpectMessage(&seen));
    }
    EXPECT_EQ(seen.times, 1);
    EXPECT_EQ(seen.caption, "TALMIR ..Tesvilo");
    EXPECT_EQ(seen.message, "Error leyendo fichero");
    EXPECT_EQ(seen.style & (wxOK | wxCENTRE), wxOK | wxCENTRE);
    EXPECT_EQ(seen.style & (wxCANCEL | wxYES_NO | wxHELP), 0);
    EXPECT_EQ(seen.parent, w.frame());
    EXPECT_EQ(w.count(), "-") << "no count of the records read before the error";
    EXPECT_EQ(w.value(2), shown);
    EXPECT_TRUE(heard.take().empty()) << "told as if the search had ended";

    // once the file reads again, so does the search
    file.failingPass = 0;
    NO_DIALOG({
        if ( c.when == Failing::Step )
            w.siguiente();
        else
            w.buscar();
    });
    EXPECT_EQ(w.value(2), c.when == Failing::Step ? "LEJANO DOS" : "LEJANO UNO");
    if ( c.when != Failing::Step )
    {
        EXPECT_EQ(w.count(), "2");
    }
    EXPECT_EQ(heard.take().size(), 1u) << "the town found, told";
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadError, ::testing::ValuesIn(kCases));

} // anonymous namespace
