// The data files' opener: the regular-file check, the byte-order mark and the seam.
#include "DataFileOpener.h"

#include <filesystem>
#include <fstream>
#include <locale>
#include <string_view>

namespace fs = std::filesystem;

namespace {

// Opens data files from the disk or from an installed server and prepares both kinds of stream
// alike. OpenDataFile asks the server first and turns to the disk, with its file type check, when
// there is none or it answers null. The server lives in one static shared by the whole program, so
// handing back the one that InstallDataFileServer returned restores the earlier state.
DataFileServer& Server()
{
    static DataFileServer server;
    return server;
}

// "a map file", "an order-of-battle file".
std::string WithArticle(const std::string& what)
{
    const bool vowel = !what.empty() && std::string_view("aeiouAEIOU").find(what.front()) != std::string_view::npos;
    return (vowel ? "an " : "a ") + what;
}

// Why the file at path cannot be opened as a data file, "" when it is a regular file.
std::string RefusalOf(const std::string& path, const std::string& what)
{
    std::error_code code;
    // status follows links, so a link to a regular file is accepted as one.
    const fs::file_status status = fs::status(path, code);
    switch (status.type()) {
    case fs::file_type::regular: return {};
    case fs::file_type::not_found: return path + ": no such " + what;
    case fs::file_type::directory: return path + ": is a folder, not " + WithArticle(what);
    case fs::file_type::none:
    case fs::file_type::unknown: return path + ": the " + what + " cannot be examined (" + code.message() + ")";
    default:
        return path + ": is not a regular file (a FIFO, a device or a socket), so it is not read as " +
               WithArticle(what);
    }
}

std::unique_ptr<std::istream> Prepared(std::unique_ptr<std::istream> in)
{
    // The locale is set before anything is read, so "1.5" parses the same whatever the global
    // locale's decimal sign.
    in->imbue(std::locale::classic());
    SkipByteOrderMark(*in);
    return in;
}

} // namespace

DataFileServer InstallDataFileServer(DataFileServer server)
{
    DataFileServer previous = std::move(Server());
    Server() = std::move(server);
    return previous;
}

std::unique_ptr<std::istream> OpenDataFile(const std::string& path, const std::string& what, std::string& error)
{
    error.clear();
    // Calling an empty std::function throws, hence the test before the call.
    std::unique_ptr<std::istream> in = Server() ? Server()(path) : nullptr;
    if (!in) {
        // The type is checked before the open because opening a FIFO for reading can block until a
        // writer comes.
        error = RefusalOf(path, what);
        if (!error.empty())
            return nullptr;
        in = std::make_unique<std::ifstream>(path, std::ios::binary);
    }
    // A file that did not open (or a served one that failed) leaves the stream failed.
    if (in->fail()) {
        error = OpenFailureOf(path, what);
        return nullptr;
    }
    return Prepared(std::move(in));
}

std::string OpenFailureOf(const std::string& path, const std::string& what)
{
    const std::string refusal = RefusalOf(path, what);
    return refusal.empty() ? path + ": the " + what + " cannot be opened (no permission to read it?)" : refusal;
}

bool SkipByteOrderMark(std::istream& in)
{
    static constexpr char Mark[] = "\xEF\xBB\xBF";
    std::streambuf* buffer = in.rdbuf();
    // sgetc looks at the byte without taking it. The cast is needed where char is signed: the byte
    // EF would be -17 there, while sgetc gives 239.
    if (buffer == nullptr || buffer->sgetc() != static_cast<unsigned char>(Mark[0]))
        return false;
    // The place is kept so that a start such as EF 41 42, or a file shorter than three bytes, can
    // be wound back. Working on the buffer leaves the stream's own end and fail flags untouched.
    const auto start = buffer->pubseekoff(0, std::ios::cur, std::ios::in);
    char head[3] = {};
    if (buffer->sgetn(head, 3) == 3 && std::char_traits<char>::compare(head, Mark, 3) == 0)
        return true;
    if (start != std::streampos(-1))
        buffer->pubseekpos(start, std::ios::in);
    return false;
}
