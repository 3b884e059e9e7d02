// Game file paths, file tests, the manual launcher and the small text and waiting helpers.
#include "Auxiliary.h"

#include "DocumentOpener.h"
#include "Logging.h"
#include "ManualViewer.h"
#include "MessageBox.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

// Turns file names given by data files or callers into paths on disk, tests and waits for files,
// and opens the PDF manuals. A name read from a file passes through ResolveGameFile: its text is
// checked first, GameFile joins it to a base, FindGameFile settles the spelling on disk, and the
// result is then checked with its links resolved. FileExists and OpenManual share LocateFile,
// which tries the name as it stands and then below _GameHomeDirectory. That folder is shared state
// to be set before names are resolved; while it is empty, names count from the current folder.
std::string _GameHomeDirectory;
unsigned char _pause_auto_scrollX = 0;

namespace fs = std::filesystem;

namespace {

const char* const ManualsFolder = "Manuals";
const char* const PdfViewerPath = "Manuals/SumatraPDF.exe";
const char* const HelpCaption = "Help";

std::string WithSlashes(std::string name)
{
    // On Linux a backslash is an ordinary character in a file name, so without this "maps\x.map"
    // would name one file and not a file in a folder.
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

bool IsAlreadyPath(const std::string& name) { return name.find_first_of("/:") != std::string::npos; }

bool HasParentComponent(const std::string& relativeName)
{
    // Whole components are compared, so "maps/a..b.map" passes while "maps/../x.map" is caught.
    for (const fs::path& component : fs::path(relativeName)) {
        if (component == "..") {
            return true;
        }
    }
    return false;
}

// The refusal of a name read from a file, "" when the name may be used.
std::string RefusalOfName(const std::string& given, const std::string& name)
{
    // The message quotes the name as it was given, before its backslashes were turned, so that it
    // can be found again in the file it came from.
    const std::string quoted = "file name \"" + given + "\"";
    if (name.empty()) {
        return "the file name is empty";
    }
    // The empty name must be ruled out before front() is called. A network name such as "\\host\x"
    // arrives here as "//host/x" and is refused too.
    if (name.front() == '/') {
        return quoted + " is an absolute path; it must name a file inside the game folder";
    }
    if (name.find(':') != std::string::npos) {
        return quoted + " names a drive or device; it must name a file inside the game folder";
    }
    if (HasParentComponent(name)) {
        return quoted + " leaves the game folder (\"..\")";
    }
    return {};
}

bool EqualIgnoringCase(const std::string& left, const std::string& right)
{
    // The sizes are compared first because std::equal reads as many characters from right as left
    // has. The unsigned char parameters matter: tolower is undefined for negative values other
    // than EOF.
    return left.size() == right.size() &&
           std::equal(left.begin(), left.end(), right.begin(),
                      [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
}

// The entry of folder whose name equals name but for case; the first in name order.
std::optional<std::string> FindIgnoringCase(const fs::path& folder, const std::string& name)
{
    // A directory is listed in no fixed order, so the smallest match is kept to give the same
    // answer each time. With "Main.map" and "main.map" both present, "MAIN.MAP" finds "Main.map",
    // as capitals sort first. A folder that cannot be listed gives no match instead of an
    // exception.
    std::optional<std::string> best;
    std::error_code error;
    for (fs::directory_iterator entry(folder.empty() ? fs::path(".") : folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string candidate = entry->path().filename().string();
        if (EqualIgnoringCase(candidate, name) && (!best || candidate < *best)) {
            best = candidate;
        }
    }
    return best;
}

bool Exists(const fs::path& path)
{
    // The error_code form does not throw; a path whose status cannot be read counts as absent.
    std::error_code error;
    return fs::exists(path, error);
}

// Where FileExists finds the name: the name itself or the name below the home folder.
std::optional<fs::path> LocateFile(const std::string& name)
{
    // Without this test an empty name joined to the home folder would name that folder itself, and
    // so would be found.
    if (name.empty()) {
        return std::nullopt;
    }
    if (Exists(name)) {
        return fs::path(name);
    }
    if (!_GameHomeDirectory.empty() && Exists(fs::path(_GameHomeDirectory) / name)) {
        return fs::path(_GameHomeDirectory) / name;
    }
    return std::nullopt;
}

std::string AbsolutePath(const fs::path& path)
{
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    return error ? path.string() : absolute.string();
}

// The path with every link resolved, as std::filesystem::weakly_canonical gives it. For a
// path that exists that is what realpath gives, asked directly: weakly_canonical first asks
// the file's status, one more system call for every file a battle names.
fs::path WeaklyCanonical(const fs::path& path, std::error_code& error)
{
    const fs::path absolute = fs::absolute(path, error);
    if (!error) {
        // realpath allocates its answer with malloc, hence free as the deleter. It gives null when
        // the path does not exist, and weakly_canonical then resolves the part that does exist.
        const std::unique_ptr<char, decltype(&std::free)> real{::realpath(absolute.c_str(), nullptr), &std::free};
        if (real)
            return fs::path(real.get());
    }
    return fs::weakly_canonical(absolute, error);
}

// True when path, with every link resolved, lies in folder (with its links resolved).
bool ResolvesInside(const fs::path& path, const fs::path& folder)
{
    std::error_code pathError;
    std::error_code folderError;
    const fs::path real = WeaklyCanonical(path, pathError);
    const fs::path root = WeaklyCanonical(folder, folderError);
    if (pathError || folderError)
        return false;
    // The paths are compared component by component, since a plain prefix test would place
    // "/games/war2" inside "/games/war".
    auto rootPart = root.begin();
    for (auto part = real.begin(); rootPart != root.end(); ++rootPart, ++part) {
        if (rootPart->empty())
            continue;
        if (part == real.end() || *part != *rootPart)
            return false;
    }
    return true;
}

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::string GameFile(const XCString& base, const char* name)
{
    if (name == nullptr || *name == '\0') {
        logit(LogEngine, false, SeverityDebug, 0, __FILE__, __LINE__, "GameFile", "in %s(), file is empty string",
              "GameFile");
        return {};
    }
    const std::string path = WithSlashes(name);
    // An empty base must not reach the join below: "/" before the name would turn "x.map" into a
    // path from the root.
    if (IsAlreadyPath(path) || base.Length() == 0) {
        return path;
    }
    return std::string(base.Text()) + "/" + path;
}

bool ResolveGameFile(const XCString& base, const char* name, std::string& path, std::string& error)
{
    // Cleared at once, so a refused name leaves no earlier path behind for the caller to use.
    path.clear();
    const std::string given = name != nullptr ? name : "";
    const std::string relative = WithSlashes(given);
    error = RefusalOfName(given, relative);
    if (!error.empty()) {
        return false;
    }
    // With the base "Maps", "x.map" becomes "Maps/x.map", while "sub/x.map" already holds a folder
    // and comes back unchanged.
    const std::string joined = GameFile(base, relative.c_str());
    // Names with a leading "/" were refused above, so joined can start with one only when an
    // absolute base was put before a bare name. That base is then the root of the search;
    // otherwise it is the home folder.
    const std::string root = joined.front() == '/' ? std::string(base.Text()) : _GameHomeDirectory;
    path = joined.front() == '/' ? FindGameFile(root, relative) : FindGameFile(root, joined);
    // The text checks cannot see where a link leads, so this follows the search, on the spelling
    // found on disk. A missing file can still pass: success does not mean that the file exists.
    if (!ResolvesInside(path, root.empty() ? fs::path(".") : fs::path(root))) {
        error = "file name \"" + given + "\" leads out of the game folder through a link";
        path.clear();
        return false;
    }
    return true;
}

bool StartsWithFolder(const std::string& name, const std::string& folder)
{
    const std::string path = WithSlashes(name);
    const std::size_t end = path.find('/');
    return end != std::string::npos && EqualIgnoringCase(path.substr(0, end), folder);
}

std::string FindGameFile(const std::string& folder, const std::string& relativeName)
{
    // The exact spelling is tried first, which spares listing any folder when the name is already
    // right.
    const fs::path exact = fs::path(folder) / relativeName;
    if (Exists(exact)) {
        return exact.string();
    }
    fs::path found = folder;
    for (const fs::path& component : fs::path(relativeName)) {
        const std::string part = component.string();
        if (part.empty() || part == ".") {
            continue;
        }
        // An exact component is preferred to one that differs in case. For "maps/a.map" on a disk
        // holding "Maps/A.map", found grows to "Maps" and then to "Maps/A.map".
        if (Exists(found / part)) {
            found /= part;
            continue;
        }
        const std::optional<std::string> match = FindIgnoringCase(found, part);
        if (!match) {
            // The partly corrected path is dropped, so a later error shows the name as it was
            // asked for.
            return exact.string();
        }
        found /= *match;
    }
    return found.string();
}

bool FileExists(const char* name) { return name != nullptr && LocateFile(name).has_value(); }

bool FileExists(const std::string& name) { return LocateFile(name).has_value(); }

const char* ExpandLineBreaks(const char* text)
{
    static std::string result;
    result.clear();
    if (text == nullptr) {
        return result.c_str();
    }
    result.reserve(std::char_traits<char>::length(text));
    bool afterBreak = false;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '\\') {
            result += "\r\n";
            afterBreak = true;
        } else if (*c == ' ' && afterBreak) {
            afterBreak = false;
        } else {
            result += *c;
            afterBreak = false;
        }
    }
    return result.c_str();
}

bool OpenManual(const char* pdfName, const char* namedDestination)
{
    const std::string name = GameFile(ManualsFolder, pdfName);
    const std::optional<fs::path> manual = LocateFile(name);
    if (!manual) {
        MessageBoxX(("The manual is missing\n" + name).c_str(), HelpCaption, BoxOk | BoxIconWarning);
        return false;
    }
    // Made absolute so that the path does not depend on the current folder of the program that
    // opens it.
    const std::string manualPath = AbsolutePath(*manual);
    const std::optional<fs::path> bundled = LocateFile(PdfViewerPath);
    const std::string destination = namedDestination != nullptr ? namedDestination : "";
    DocumentOpener& opener = CurrentDocumentOpener();
    const std::vector<ManualViewerCommand> viewers =
        ManualViewerCommands(manualPath, destination, bundled ? AbsolutePath(*bundled) : std::string(),
                             [&opener](const std::string& program) { return opener.FindProgram(program); });
    // Where the section matters a viewer that goes there comes first; else the desktop's own.
    if (destination.empty() && opener.OpenDocument(manualPath))
        return true;
    // The viewers are tried in the order given, and the first that starts ends the search.
    for (const ManualViewerCommand& viewer : viewers)
        if (opener.StartProgram(viewer.program, viewer.arguments))
            return true;
    // Without a destination the desktop's program was already tried above, so it is not asked
    // twice.
    if (!destination.empty() && opener.OpenDocument(manualPath))
        return true;
    const std::string text = "No PDF viewer could open the manual\n" + manualPath +
                             "\nInstall one, such as the Debian package " + ManualViewerPackage +
                             " (the game's set-up, tools/setup.sh, does)";
    MessageBoxX(text.c_str(), HelpCaption, BoxOk | BoxIconWarning);
    return false;
}

bool IsIntegerText(const char* text)
{
    // "- 12 " passes; "-", "+5", "--1" and "1 2" do not. The length of the number is not checked,
    // so a true answer does not promise that the value fits an int.
    if (text == nullptr) {
        return false;
    }
    const char* c = text;
    while (IsBlank(*c)) {
        ++c;
    }
    if (*c == '-') {
        ++c;
        while (IsBlank(*c)) {
            ++c;
        }
    }
    if (!IsDigit(*c)) {
        return false;
    }
    while (IsDigit(*c)) {
        ++c;
    }
    while (IsBlank(*c)) {
        ++c;
    }
    return *c == '\0';
}

bool WaitForFile(const char* name, std::chrono::seconds limit)
{
    if (name == nullptr || *name == '\0') {
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // Trying before looking at the clock gives at least one attempt even with a limit of zero.
        // The temporary stream closes the file again at once.
        if (std::ifstream(name).is_open()) {
            return true;
        }
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) {
            return false;
        }
        // The last sleep is cut to the time left, so a final attempt falls at the deadline: a
        // limit of 3 seconds tries at about 0, 1, 2 and 3.
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(left, std::chrono::seconds(1)));
    }
}

void BusyWait(int seconds)
{
    // The LL widens the product, which could overflow an int for large values. Zero or negative
    // seconds return at once.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(seconds * 1000LL);
    while (std::chrono::steady_clock::now() < end) {
        std::this_thread::yield();
    }
}
