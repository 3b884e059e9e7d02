// Reading and writing the parameter data file over the description of its sections and
// fields, so that what the writer writes the reader takes back.
#include "ParameterDataFile.h"

#include "LineReader.h"
#include "ParameterData.h"
#include "ParameterFileFields.h"
#include "TextHelpers.h"

#include <algorithm>
#include <cstdint>
#include <locale>
#include <map>
#include <sstream>
#include <string_view>
#include <vector>

using namespace ParameterFileFields;

namespace {

// Reads one parameter data file line by line into a table, guided by the section and field
// descriptions that Sections builds. Read takes the header, passes each line with content to
// HandleLine and then makes the checks that need the whole file. A line without a colon opens a
// section; one with a colon sets a field or begins a block, according to the kind of section.
// Fields are bound to the table or to _listed, so values land there at once and a failed read can
// leave the table partly filled. One Reader serves one read.
class Reader {
public:
    Reader(std::istream& in, const std::string& sourceName, ParameterData& table)
        : _lines(in, sourceName), _table(table), _listed(ListedFrom(table)), _sections(Sections(table, _listed))
    {
    }
    // A copy's sections would still be bound to the _listed of the reader it was copied from, and
    // its line maps would be keyed by that reader's fields.
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    bool Read();
    const FileError& Error() const { return _lines.Error(); }

private:
    // A line without blanks at either end, empty for blank and comment lines.
    bool NextLine(std::string& line);
    bool ReadHeader();
    bool HandleLine(std::string_view line);
    bool StartSection(std::string_view heading);
    bool FinishSection();
    bool FieldLine(std::string_view label, std::string_view value);
    bool SetField(const Field& field, std::string_view value, std::map<const Field*, int>& seen);
    bool WeaponLine(std::string_view label, std::string_view value);
    bool MeleeLine(std::string_view label, std::string_view value);
    bool WeatherLine(std::string_view label, std::string_view value);
    bool BlockField(std::string_view label, std::string_view value);
    bool BeforeFirstBlock(std::string_view label, const std::vector<Field>& fields, std::string_view key);
    bool StartColumn(std::string_view value);
    bool FinishColumn();
    bool CheckRequired();
    bool FinishTable();
    bool FieldFail(std::string_view label, const std::string& problem);

    const Section& Current() const { return _sections[_current]; }

    LineReader _lines;
    ParameterData& _table;
    // Values in the terms the file uses, until FinishTable converts them. It must be declared
    // before _sections: members are built in order of declaration, and the sections' fields are
    // bound to it.
    ListedValues _listed;
    // Must not change after construction, because _fieldLines uses the addresses of these fields
    // as keys.
    std::vector<Section> _sections;
    // -1 until the first heading; Current may be called only after that.
    int _current = -1;
    std::map<int, int> _sectionLines;             // section index -> line of its heading
    std::map<const Field*, int> _fieldLines;      // field of a section -> line
    // The addresses of these fields are the keys of _blockFieldLines, so whoever refills this
    // vector must clear that map.
    std::vector<Field> _blockFields;              // the fields of the block being read
    std::map<const Field*, int> _blockFieldLines; // field of the block -> line
    bool _inBlock = false;
    std::map<int, int> _weaponLines; // weapon index -> line
    int _meleeDie = 0;
    // 0 until the "Die" line has been read, so it also tells whether there was one.
    int _meleeDieLine = 0;
    // Columns gather here until the section ends. _blockFields is bound to the last one, so adding
    // a column calls for binding anew.
    std::vector<MeleeTable::Column> _columns;
    int _columnLine = 0;
    int _weatherCount = 0;
};

bool Reader::FieldFail(std::string_view label, const std::string& problem)
{
    // Needs an open section, since the field name is built with its heading.
    return _lines.Fail(problem, FieldName(label, Current().heading));
}

bool Reader::NextLine(std::string& line)
{
    // False means the end of the file or a failure; callers tell the two apart by whether an error
    // is set.
    if (!_lines.ReadLine(line))
        return false;
    for (const char c : line) {
        // As a signed char, a byte of 0x80 or more would be negative and pass for a control
        // character; unsigned, the bytes of UTF-8 letters get through.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t') || byte == 0x7F)
            return _lines.Fail("the line holds a control character (code " + std::to_string(byte) + ")");
    }
    std::string_view text = ParameterFileFields::Trimmed(line);
    // A comment takes a whole line: "#" further along belongs to the text. The control character
    // check has already run, so it covers comments too.
    if (!text.empty() && text.front() == '#')
        text = {};
    line = std::string(text);
    return true;
}

bool Reader::ReadHeader()
{
    const std::string_view header = ParameterDataFile::Header;
    std::string line;
    do {
        if (!NextLine(line))
            return _lines.Error().IsSet()
                       ? false
                       : _lines.Fail("the file is empty; it must begin with " + Quoted(header) + " and its version");
        // rfind from position 0 looks at the start of the line alone. The mark shielded blanks
        // behind it from the first trim, hence the second; a line that held just the mark becomes
        // empty and the loop goes on.
        if (_lines.LineNumber() == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) // a byte order mark some editors write
            line = std::string(ParameterFileFields::Trimmed(std::string_view(line).substr(3)));
    } while (line.empty());
    // The size test comes first so that the character after the header exists. That character must
    // be a blank or tab, so a version joined directly to the header is refused.
    const bool headed =
        line.size() > header.size() && line.compare(0, header.size(), header) == 0 && IsBlankOrTab(line[header.size()]);
    // substr throws when its start lies beyond the text, so the start is held within a line
    // shorter than the header.
    const std::vector<std::string_view> tokens =
        Tokens(std::string_view(line).substr(std::min(line.size(), header.size())));
    if (!headed || tokens.size() != 1)
        return _lines.Fail("the file does not begin with " +
                           Quoted(std::string(header) + " " + std::to_string(ParameterDataFile::CurrentVersion)));
    int version = 0;
    // ParseInt answers with a problem text, empty on success. The version is checked and then
    // dropped: the rest of the reading does not depend on it.
    if (!ParseInt(tokens[0], 1, ParameterDataFile::CurrentVersion, version).empty())
        return _lines.Fail("version " + std::string(tokens[0]) + " is not one this program reads (it reads version " +
                           std::to_string(ParameterDataFile::CurrentVersion) + ")");
    return true;
}

bool Reader::Read()
{
    if (!ReadHeader())
        return false;
    std::string line;
    while (NextLine(line))
        if (!line.empty() && !HandleLine(line))
            return false;
    // The loop also ends when NextLine refuses a line, and only the error shows that the file did
    // not simply end.
    if (_lines.Error().IsSet())
        return false;
    // A melee section at the end of the file has no later heading to close it, so it is closed
    // here. The conversion comes last because it combines values that may stand in any order in
    // the file.
    return FinishSection() && CheckRequired() && FinishTable();
}

bool Reader::HandleLine(std::string_view line)
{
    // The first colon divides the line, so a value may hold more of them: "Column: 3:1" gives
    // label "Column" and value "3:1".
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        return StartSection(line);
    const std::string_view label = ParameterFileFields::Trimmed(line.substr(0, colon));
    const std::string_view value = ParameterFileFields::Trimmed(line.substr(colon + 1));
    // A one-line section has its heading and its single field on the same line. It is looked for
    // before the fields of the current section, so such a line closes that section wherever it
    // stands.
    const auto oneLine = std::find_if(_sections.begin(), _sections.end(), [label](const Section& s) {
        return s.block == Block::OneLine && s.heading == label;
    });
    if (oneLine != _sections.end())
        return StartSection(label) && SetField(oneLine->fields.front(), value, _fieldLines);
    // Guards Current, which FieldLine uses at once.
    if (_current < 0)
        return _lines.Fail("field " + Quoted(label) + " stands before the first section heading");
    return FieldLine(label, value);
}

bool Reader::StartSection(std::string_view heading)
{
    const auto found =
        std::find_if(_sections.begin(), _sections.end(), [heading](const Section& s) { return s.heading == heading; });
    if (found == _sections.end())
        return _lines.Fail(Quoted(heading) +
                           " is no section heading of the parameter data file (a field line is "
                           "\"Label: value\")");
    // FinishSection works on the current section, so it must run before _current moves. As it also
    // precedes the repeat check, an incomplete melee table is the error reported first.
    if (!FinishSection())
        return false;
    const int index = static_cast<int>(found - _sections.begin());
    const auto earlier = _sectionLines.find(index);
    if (earlier != _sectionLines.end())
        return _lines.Fail("section " + Quoted(heading) + " appears twice (first on line " +
                           std::to_string(earlier->second) + ")");
    _sectionLines[index] = _lines.LineNumber();
    _current = index;
    // A block does not reach across a heading; the new section needs a key line of its own.
    _inBlock = false;
    return true;
}

bool Reader::FinishSection()
{
    // Other sections have stored their values through their fields already; melee columns still
    // wait in _columns.
    if (_current < 0 || Current().block != Block::Melee)
        return true;
    if (!FinishColumn())
        return false;
    // Reported at the heading, since no column line exists to point to. A section with nothing but
    // its "Die" line ends here too.
    if (_columns.empty())
        return _lines.FailAt(_sectionLines[_current], "the melee table has no columns");
    _table.Melee().Set(_meleeDie, std::move(_columns));
    // A moved-from vector has unspecified contents; clearing makes it definitely empty.
    _columns.clear();
    return true;
}

bool Reader::FieldLine(std::string_view label, std::string_view value)
{
    switch (Current().block) {
    case Block::Weapons: return WeaponLine(label, value);
    case Block::Melee: return MeleeLine(label, value);
    case Block::Weather: return WeatherLine(label, value);
    default: break;
    }
    // Reached by plain and one-line sections, whose fields stay bound for the whole read.
    const Field* field = FindField(Current().fields, label);
    if (!field)
        return _lines.Fail(Quoted(label) + " is no field of section " + Quoted(Current().heading));
    return SetField(*field, value, _fieldLines);
}

bool Reader::SetField(const Field& field, std::string_view value, std::map<const Field*, int>& seen)
{
    // Repeats are recognised by the address of the field, not its label, so the same label in two
    // sections or two blocks is no repeat.
    const auto earlier = seen.find(&field);
    if (earlier != seen.end())
        return FieldFail(field.label, "given twice (first on line " + std::to_string(earlier->second) + ")");
    seen[&field] = _lines.LineNumber();
    const std::string problem = ParseValue(field, value, _table.NationCount());
    // ParseValue stores the value through the field's binding and returns an empty text when it is
    // acceptable.
    return problem.empty() || FieldFail(field.label, problem);
}

// A field line inside a block: it belongs to the block begun last by a key line.
bool Reader::BlockField(std::string_view label, std::string_view value)
{
    const Field* field = FindField(_blockFields, label);
    if (!field)
        return _lines.Fail(Quoted(label) + " is no field of section " + Quoted(Current().heading));
    return SetField(*field, value, _blockFieldLines);
}

// A field line of a block kind that comes before the section's first key line.
bool Reader::BeforeFirstBlock(std::string_view label, const std::vector<Field>& fields, std::string_view key)
{
    // Both outcomes are failures; the lookup decides whether the label is called unknown or merely
    // too early.
    if (!FindField(fields, label))
        return _lines.Fail(Quoted(label) + " is no field of section " + Quoted(Current().heading));
    return FieldFail(label, "stands before the first " + Quoted(key) + " line of the section");
}

bool Reader::WeaponLine(std::string_view label, std::string_view value)
{
    if (label != WeaponLabel) {
        // WeaponFields needs a weapon to bind to. This one lends its labels for the lookup before
        // the first block and receives no value.
        WeaponTable::Weapon scratch;
        return _inBlock ? BlockField(label, value) : BeforeFirstBlock(label, WeaponFields(scratch), WeaponLabel);
    }
    // The length is tested before value[0] is read, so an empty value and one of several
    // characters both end as -1.
    const int index = value.size() == 1 ? WeaponTable::IndexOf(value[0]) : -1;
    if (index < 0)
        return FieldFail(label, Quoted(value) + " is no weapon letter (\"A\" to \"Z\" or \"a\" to \"z\")");
    const auto earlier = _weaponLines.find(index);
    if (earlier != _weaponLines.end())
        return FieldFail(label, "weapon " + std::string(value) + " is given twice (first on line " +
                                    std::to_string(earlier->second) + ")");
    _weaponLines[index] = _lines.LineNumber();
    // Bound to the table's own weapon, so the lines that follow change it directly. IndexOf has
    // accepted the letter, so Find's result is used without a null test.
    _blockFields = WeaponFields(*_table.Weapons().Find(value[0]));
    _blockFieldLines.clear();
    _inBlock = true;
    return true;
}

bool Reader::MeleeLine(std::string_view label, std::string_view value)
{
    if (label == MeleeDieLabel) {
        if (_meleeDieLine != 0)
            return FieldFail(label, "given twice (first on line " + std::to_string(_meleeDieLine) + ")");
        // Each column's result lists take their length from the die, so a die given after a column
        // would no longer match it.
        if (_inBlock)
            return FieldFail(label, "must come before the first \"Column\"");
        _meleeDieLine = _lines.LineNumber();
        // The die has no lasting field description, so one is made for this line; _meleeDieLine
        // does the repeat check that SetField does elsewhere.
        const std::string problem = ParseValue(Int(label, _meleeDie, 1, MaxMeleeDie), value, _table.NationCount());
        return problem.empty() || FieldFail(label, problem);
    }
    // The column before is checked first, while _blockFields and _blockFieldLines still describe
    // it.
    if (label == ColumnLabel)
        return FinishColumn() && StartColumn(value);
    MeleeTable::Column scratch;
    return _inBlock ? BlockField(label, value) : BeforeFirstBlock(label, ColumnFields(scratch), ColumnLabel);
}

bool Reader::StartColumn(std::string_view value)
{
    if (_meleeDieLine == 0)
        return FieldFail(ColumnLabel, "the melee table's \"Die\" must come before its first \"Column\"");
    if (static_cast<int>(_columns.size()) == MaxMeleeColumns)
        return FieldFail(ColumnLabel, "the melee table has more than " + std::to_string(MaxMeleeColumns) + " columns");
    MeleeTable::Column column;
    int odds[2] = {1, 1};
    const std::string problem = ParseValue(Pair(ColumnLabel, Form::Odds, odds, 1, MaxFraction), value, 0);
    if (!problem.empty())
        return FieldFail(ColumnLabel, problem);
    column.numerator = odds[0];
    column.denominator = odds[1];
    // One zero for each face of the die, in place before the column's fields are bound.
    column.defenderResults.assign(_meleeDie, 0);
    column.attackerResults.assign(_meleeDie, 0);
    if (!_columns.empty()) {
        const MeleeTable::Column& before = _columns.back();
        // Compares the fractions by cross-multiplying, in 64 bits against overflow. 3:2 followed
        // by 2:1 gives 3 against 4 and passes; 2:1 followed by 4:2 gives 4 against 4 and is
        // refused as equal.
        if (std::int64_t{before.numerator} * column.denominator >= std::int64_t{column.numerator} * before.denominator)
            return FieldFail(ColumnLabel, "the odds " + std::string(value) +
                                              " are not higher than those of the "
                                              "column before; columns go from the lowest odds to the highest");
    }
    _columns.push_back(column);
    // Bound after push_back and to the stored copy: the local column ends with this call, and
    // growth of the vector can move the ones before.
    _blockFields = ColumnFields(_columns.back());
    _blockFieldLines.clear();
    _columnLine = _lines.LineNumber();
    _inBlock = true;
    return true;
}

bool Reader::FinishColumn()
{
    // No column is open at the first "Column" line or in a section without columns, and that is no
    // error here.
    if (!_inBlock)
        return true;
    // A required field counts as given when its address is in _blockFieldLines, so this must run
    // before the next column refills _blockFields.
    for (const Field& field : _blockFields)
        if (field.required && !_blockFieldLines.count(&field))
            return _lines.FailAt(_columnLine, "the column lacks its " + Quoted(field.label) + " line",
                                 FieldName(ColumnLabel, MeleeTableHeading));
    _inBlock = false;
    return true;
}

bool Reader::WeatherLine(std::string_view label, std::string_view value)
{
    if (label != WeatherNameLabel) {
        ParameterData::WeatherEntry scratch;
        return _inBlock ? BlockField(label, value) : BeforeFirstBlock(label, WeatherFields(scratch), WeatherNameLabel);
    }
    // Tested before the append, so the list gets at most MaxWeatherEntries entries from one file.
    if (_weatherCount == MaxWeatherEntries)
        return FieldFail(label, "there are more than " + std::to_string(MaxWeatherEntries) + " weather entries");
    ++_weatherCount;
    // The entry joins the list with its defaults and the fields are bound to it there, so lines
    // left out of the block keep those defaults. Names are not compared: two entries may share
    // one.
    ParameterData::WeatherEntry& entry = _table.Weather().Append(ParameterData::WeatherEntry{})->_item;
    entry.name = std::string(value).c_str();
    _blockFields = WeatherFields(entry);
    _blockFieldLines.clear();
    _inBlock = true;
    return true;
}

bool Reader::CheckRequired()
{
    // A field that is absent has no line of its own, so the error points to the end of the file;
    // max keeps the number from falling below 1.
    const int lastLine = std::max(1, _lines.LineNumber() - 1);
    // Covers sections whose heading the file never gave as well.
    for (const Section& section : _sections)
        for (const Field& field : section.fields)
            if (field.required && !_fieldLines.count(&field))
                return _lines.FailAt(lastLine, "the file ends without field " + Quoted(field.label) + " of " +
                                                   Quoted(section.heading) + ", which has no usable default");
    return true;
}

// Turns the values held in the listing's terms into the table's.
bool Reader::FinishTable()
{
    // The dusk field is recognised by the array it writes to, not by its label. Without a dusk
    // line this step leaves hour and minute alone.
    const auto duskLine = std::find_if(_fieldLines.begin(), _fieldLines.end(),
                                       [this](const auto& seen) { return seen.first->ints == _listed.dusk; });
    if (duskLine != _fieldLines.end()) {
        // The file gives the hour at which twilight begins, the table the hour at which it ends.
        // Dusk 19:30 with 2 hours of twilight is stored as 21:30; dusk at 22 with 2 hours makes 24
        // and is refused. The sum waits until now because the twilight hours may follow the dusk
        // line.
        const int nightfall = _listed.dusk[0] + _table._twilightHours;
        if (nightfall > 23)
            return _lines.FailAt(duskLine->second,
                                 "dusk at " + std::to_string(_listed.dusk[0]) + " o'clock and " +
                                     std::to_string(_table._twilightHours) +
                                     " hours of twilight put nightfall past midnight",
                                 FieldName("Dusk", "Time Parameters"));
        _table._duskHour = nightfall;
        _table._duskMinute = _listed.dusk[1];
    }
    TableValuesFrom(_listed, _table);
    return true;
}

constexpr char FieldIndent[] = "    ";
constexpr char BlockIndent[] = "        ";

void WriteFields(std::ostream& out, const std::vector<Field>& fields, const char* indent)
{
    for (const Field& field : fields) {
        if (IsEmptyRow(field))
            continue;
        out << indent << field.label << ':';
        // The values go to a stream of their own so that a field without text gets no blank after
        // its colon. A new stream takes the global locale, so the classic one is set to keep
        // decimal points and ungrouped digits.
        std::ostringstream values;
        values.imbue(std::locale::classic());
        WriteValues(values, field);
        if (!values.str().empty())
            out << ' ' << values.str();
        out << '\n';
    }
}

void WriteWeapons(std::ostream& out, ParameterData& table)
{
    const WeaponTable::Weapon cleared;
    bool headed = false;
    for (int index = 0; index < WeaponTable::LetterCount; ++index) {
        const char letter = WeaponTable::LetterOf(index);
        WeaponTable::Weapon& weapon = *table.Weapons().Find(letter);
        // A weapon equal to a cleared one is left out; reading into a table at its defaults gives
        // the same weapon back.
        if (weapon == cleared)
            continue;
        // The heading waits for the first weapon worth writing, so a table without any writes no
        // section.
        if (!headed)
            out << '\n' << WeaponDataHeading << '\n';
        headed = true;
        out << FieldIndent << WeaponLabel << ": " << letter << '\n';
        WriteFields(out, WeaponFields(weapon), BlockIndent);
    }
}

void WriteMelee(std::ostream& out, const MeleeTable& melee)
{
    // The reader refuses a melee section without columns, so an empty table must write no heading.
    if (melee.IsEmpty())
        return;
    out << '\n' << MeleeTableHeading << '\n' << FieldIndent << MeleeDieLabel << ": " << melee.DieSize() << '\n';
    for (int index = 0; index < melee.ColumnCount(); ++index) {
        // A copy, because ColumnFields binds to a column that can be changed and the table here is
        // const.
        MeleeTable::Column column = melee.ColumnAt(index);
        out << FieldIndent << ColumnLabel << ": " << column.numerator << ':' << column.denominator << '\n';
        WriteFields(out, ColumnFields(column), BlockIndent);
    }
}

void WriteWeather(std::ostream& out, ParameterData& table)
{
    if (!table.Weather().First())
        return;
    out << '\n' << WeatherHeading << '\n';
    XCList<ParameterData::WeatherEntry>::Iterator entries(table.Weather());
    while (auto* node = entries.Next()) {
        out << FieldIndent << WeatherNameLabel << ": " << node->_item.name.Text() << '\n';
        WriteFields(out, WeatherFields(node->_item), BlockIndent);
    }
}
} // namespace

bool ParameterDataFile::Read(std::istream& in, const std::string& sourceName, ParameterData& table, FileError& error)
{
    Reader reader(in, sourceName, table);
    const bool read = reader.Read();
    // Set on either outcome, so a success also wipes what the caller's error held before. The
    // error is copied out before the reader goes.
    error = read ? FileError{} : reader.Error();
    return read;
}

bool ParameterDataFile::Write(std::ostream& out, const ParameterData& table)
{
    // The same field descriptions serve reading and writing and bind to a table that can be
    // changed; the copy keeps the caller's const table out of it.
    ParameterData copy = table;
    ListedValues listed = ListedFrom(copy);
    // The whole text is built in memory first, so number formatting does not depend on the locale
    // of out.
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << Header << ' ' << CurrentVersion << '\n';
    for (const Section& section : Sections(copy, listed)) {
        switch (section.block) {
        case Block::Fields:
            text << '\n' << section.heading << '\n';
            WriteFields(text, section.fields, FieldIndent);
            break;
        case Block::OneLine:
            text << '\n';
            // No heading is written, since the label of the single field is the heading, and the
            // empty indent puts it at the start of the line.
            WriteFields(text, section.fields, "");
            break;
        case Block::Weapons: WriteWeapons(text, copy); break;
        case Block::Melee: WriteMelee(text, copy.Melee()); break;
        case Block::Weather: WriteWeather(text, copy); break;
        }
    }
    out << text.str();
    // Buffered text may fail only when it is passed on, so the flush must come before the state of
    // the stream is asked.
    out.flush();
    return out.good();
}
