// The tuning values' bounds and the checked reading of "Data/main.ai".
#include "AITuning.h"

#include "Auxiliary.h"
#include "DataFileOpener.h"
#include "LineReader.h"
#include "Logging.h"
#include "TextHelpers.h"

#include <charconv>
#include <climits>
#include <filesystem>
#include <memory>
#include <string_view>

namespace {

constexpr std::string_view Blanks = " \t\v\f";

// The whole word as a decimal int with an optional sign.
bool ParseInt(std::string_view word, int& value)
{
    // from_chars takes a minus sign but no plus, so a plus is removed first. The second test
    // refuses "+-5", which would otherwise be read as -5; a lone "+" leaves an empty word, which
    // from_chars rejects.
    if (!word.empty() && word.front() == '+') {
        word.remove_prefix(1);
        if (!word.empty() && word.front() == '-')
            return false;
    }
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The conversion stops at the first character that is no digit, so "12x" succeeds with 12 and
    // is refused only because the end was not reached. A number too large for int sets the error.
    return error == std::errc() && end == word.data() + word.size();
}

} // namespace

AITuning::Bounds AITuning::BoundsOf(int field)
{
    // Fields without a case take any int, so a new field with limits needs its own case here.
    // MaxDistance alone must be at least 1.
    switch (field) {
    case MaxDistance: return {1, LargestDistance};
    case RatingRadius:
    case CloseDistance:
    case WagonStopDistance:
    case SquareCavalryDistance:
    case CavalryRadius:
    case AdvanceDistance0:
    case AdvanceDistance1:
    case NearDistance0:
    case NearDistance1: return {0, LargestDistance};
    case DivisionKeepPercent:
    case MountedWeakPercent:
    case MixedWeakPercent:
    case GunsWeakPercent:
    case StackPercent:
    case ChateauStackPercent: return {0, 100};
    case SquareThreat: return {0, LargestThreat};
    default: return {INT_MIN, INT_MAX};
    }
}

// The defaults are in place before the file is sought, so the object is usable on every path. The
// warning is logged when the path cannot be resolved or the load fails; a file Load finds absent
// counts as success.
AITuning::AITuning() : fields(Defaults)
{
    std::string path;
    std::string problem;
    if (!ResolveGameFile(XCString("Data"), "main.ai", path, problem))
        _loadError = FileError{FileName, 0, {}, problem};
    else if (Load(path, _loadError))
        return;
    logit_text(LogErrorAndEngine, false, SeverityWarning, 0, __FILE__, __LINE__, "AITuning::AITuning",
               "The computer opponent's tuning keeps its defaults: " + _loadError.Text());
}

bool AITuning::Read(std::istream& in, const std::string& source, FileError& error)
{
    LineReader lines(in, source);
    // Reading starts from the present values, so a file with fewer than FieldCount values is
    // accepted and the fields it does not reach keep theirs.
    std::array<int, FieldCount> read = fields;
    int position = 0;
    std::string line;
    while (lines.ReadLine(line)) {
        // Line breaks carry no meaning: position runs on across lines, and blank lines add nothing
        // to it.
        for (std::size_t at = line.find_first_not_of(Blanks); at != std::string::npos;
             at = line.find_first_not_of(Blanks, at)) {
            const std::size_t end = std::min(line.find_first_of(Blanks, at), line.size());
            const std::string_view word = std::string_view(line).substr(at, end - at);
            at = end;
            ++position;
            const std::string which = "value " + std::to_string(position);
            // This test must precede the look-up in FileOrder, whose index would otherwise run
            // past its end.
            if (position > FieldCount) {
                lines.Fail("the file holds more than " + std::to_string(FieldCount) + " values");
                error = lines.Error();
                return false;
            }
            // Values stand in the file in another numbering than the fields, so position 1 fills
            // the field named by FileOrder[0]. Messages give both numbers.
            const int field = FileOrder[static_cast<std::size_t>(position - 1)];
            int value = 0;
            if (!ParseInt(word, value)) {
                // The quoted word is cut to 40 characters to keep the message short when the file
                // holds one very long word.
                lines.Fail(which + ", " + Quoted(word.substr(0, 40)) + ", is not a whole number in the range of int");
                error = lines.Error();
                return false;
            }
            const Bounds bounds = BoundsOf(field);
            if (value < bounds.low || value > bounds.high) {
                lines.Fail(which + " (tuning field " + std::to_string(field) + ") is " + std::to_string(value) +
                           "; it must lie in " + std::to_string(bounds.low) + ".." + std::to_string(bounds.high));
                error = lines.Error();
                return false;
            }
            read[static_cast<std::size_t>(field)] = value;
        }
    }
    // The loop also ends when the reader itself reports an error, so the end of the lines alone
    // does not prove that the whole file was read.
    if (lines.Error().IsSet()) {
        error = lines.Error();
        return false;
    }
    // Only now do the new values take effect; each refusal above leaves the former set whole,
    // never a mixture.
    fields = read;
    return true;
}

bool AITuning::Load(const std::string& path, FileError& error)
{
    error = {};
    std::error_code code;
    // A missing file is no error: the values stay as they are and error stays empty. The overload
    // with an error code reports trouble without throwing.
    if (!std::filesystem::exists(path, code))
        return true;
    std::string refusal;
    const std::unique_ptr<std::istream> in = OpenDataFile(path, "computer-opponent tuning file", refusal);
    if (!in) {
        error = WholeFileError(path, refusal);
        return false;
    }
    return Read(*in, path, error);
}
