// Game file paths, confinement of names read from files, file tests, the manual
// launcher and the text helpers.
#include "Auxiliary.h"
#include "LoggedHome.h"
#include "ManualViewer.h"
#include "RecordingDocumentOpener.h"

#include <filesystem>
#include <regex>

namespace {

namespace fs = std::filesystem;

using Auxiliary = LoggedHome;

TEST(AuxiliaryGameFile, JoinsBareNamesAndKeepsPaths)
{
    // Only a bare name is joined to the base: one that already has a separator keeps its own
    // folder and just gets its backslashes turned. OldMaps.map merely contains the folder's name
    // and is still joined, and an empty base adds no leading slash.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"Maps", "m1.map", "Maps/m1.map"},
        {"Maps", "OldMaps.map", "Maps/OldMaps.map"},
        {"Maps", "Maps\\m1.map", "Maps/m1.map"},
        {"Maps", "sub\\x.map", "sub/x.map"},
        {"Maps", "C:\\x.map", "C:/x.map"},
        {"Maps", "/abs/x.map", "/abs/x.map"},
        {"", "m1.map", "m1.map"},
    };
    for (const auto& [base, name, expected] : cases) {
        EXPECT_EQ(GameFile(base, name), expected) << base << " + " << name;
    }
}

TEST_F(Auxiliary, GameFileOfAnEmptyNameIsEmptyAndLogged)
{
    EXPECT_EQ(GameFile("Maps", ""), "");
    EXPECT_EQ(GameFile("Maps", nullptr), "");
    const std::vector<std::string> lines = Lines(LogFile::Engine);
    // One line for the empty name and one for the null; the assertion stops the test before
    // lines[0] could be read from an empty list.
    ASSERT_EQ(lines.size(), 2u);
    // The source line number is left open in the pattern, so edits to Auxiliary.cpp do not break
    // the test.
    EXPECT_TRUE(std::regex_match(
        lines[0], std::regex(R"(2024-03-05 14:07:09 vellmoor: \[DEBUG ID 0\] )"
                             R"(\(Auxiliary\.cpp, line \d+, GameFile\(\)\) in GameFile\(\), file is empty string)")))
        << lines[0];
}

TEST_F(Auxiliary, ResolveRefusesNamesThatLeaveTheGameFolder)
{
    // Each name is paired with a piece of the message it must cause. A drive letter is refused
    // with or without a slash after it, and ".." counts wherever it stands in the name, even as
    // the last component.
    const std::pair<const char*, const char*> cases[] = {
        {"", "empty"},
        {"/etc/passwd", "absolute path"},
        {"\\\\server\\share\\x.map", "absolute path"},
        {"C:\\x.map", "drive"},
        {"C:x.map", "drive"},
        {"..\\x.map", "\"..\""},
        {"Maps/../../x.map", "\"..\""},
        {"sub/..", "\"..\""},
    };
    for (const auto& [name, reason] : cases) {
        // Starts out filled to show that a refusal empties the path and does not leave an old one
        // for the caller to open.
        std::string path = "stale";
        std::string error;
        EXPECT_FALSE(ResolveGameFile("Maps", name, path, error)) << name;
        EXPECT_EQ(path, "") << name;
        EXPECT_NE(error.find(reason), std::string::npos) << error;
        // The message quotes the name exactly as given; an empty name has nothing to quote.
        if (*name != '\0') {
            EXPECT_NE(error.find(std::string("\"") + name + "\""), std::string::npos) << error;
        }
    }
}

TEST_F(Auxiliary, ResolveFindsFilesBelowTheHomeWhateverTheirCase)
{
    home.WriteFile("Maps/Field.MAP", "map");
    home.WriteFile("Maps/Old/m2.map", "map");
    const std::string root = home.Path().string();
    // The result carries the spelling found on disk, and a name that already starts with the
    // folder is not put below it twice. Two dots inside a component, as in a..b.map, are no step
    // upward, and a file that does not exist still resolves, to the name as given.
    const std::pair<const char*, std::string> cases[] = {
        {"Field.MAP", root + "/Maps/Field.MAP"},       {"field.map", root + "/Maps/Field.MAP"},
        {"MAPS\\FIELD.map", root + "/Maps/Field.MAP"}, {"maps/old/M2.MAP", root + "/Maps/Old/m2.map"},
        {"a..b.map", root + "/Maps/a..b.map"},         {"none.map", root + "/Maps/none.map"},
    };
    for (const auto& [name, expected] : cases) {
        std::string path;
        std::string error;
        EXPECT_TRUE(ResolveGameFile("Maps", name, path, error)) << name << ": " << error;
        EXPECT_EQ(path, expected) << name;
        EXPECT_EQ(error, "");
    }
}

TEST_F(Auxiliary, ResolveRefusesALinkThatLeadsOutOfTheGameFolder)
{
    const TempHome outside;
    const std::string secret = outside.WriteFile("secret.map", "map");
    home.WriteFile("Maps/inside.map", "map");
    fs::create_directories(home / "Maps");
    fs::create_symlink(secret, home / "Maps/out.map");
    fs::create_directory_symlink(outside.Path(), home / "Maps/away");
    // This link stays inside the home, so it shows that links are refused for where they lead and
    // not for being links.
    fs::create_symlink(home / "Maps/inside.map", home / "Maps/alias.map");

    // Covers a link to a file, a file behind a linked folder, and a missing file behind that
    // folder, which must be refused although there is nothing to open.
    for (const char* name : {"out.map", "Maps/away/secret.map", "Maps/away/none.map"}) {
        std::string path = "stale";
        std::string error;
        EXPECT_FALSE(ResolveGameFile("Maps", name, path, error)) << name;
        EXPECT_EQ(path, "") << name;
        EXPECT_EQ(error, std::string("file name \"") + name + "\" leads out of the game folder through a link");
    }
    std::string path;
    std::string error;
    EXPECT_TRUE(ResolveGameFile("Maps", "alias.map", path, error)) << error;
    // The path returned is that of the link, not of the file it points to.
    EXPECT_EQ(path, home / "Maps/alias.map");
}

TEST(AuxiliaryStartsWithFolder, MatchesTheFirstWholeComponentWhateverTheCase)
{
    // The folder must be the whole first component: oldMaps and Mapsx only resemble it, and
    // sub/Maps has it in second place. Maps alone fails because nothing follows the folder.
    const std::tuple<const char*, bool> cases[] = {
        {"Maps/x.map", true},      {"maps/x.map", true},
        {"MAPS\\x.map", true},     {"Maps/sub/x.map", true},
        {"oldMaps/x.map", false},  {"Mapsx/x.map", false},
        {"x.map", false},          {"Maps", false},
        {"sub/Maps/x.map", false}, {"", false},
    };
    for (const auto& [name, inside] : cases) {
        EXPECT_EQ(StartsWithFolder(name, "Maps"), inside) << name;
    }
}

TEST_F(Auxiliary, ResolveBelowAnAbsoluteFolder)
{
    home.WriteFile("Data/Weapon.dat", "1");
    std::string path;
    std::string error;
    // The folder may be an absolute path, and the name below it is still matched whatever its
    // case.
    EXPECT_TRUE(ResolveGameFile((home / "Data").c_str(), "weapon.DAT", path, error));
    EXPECT_EQ(path, home / "Data/Weapon.dat");
}

TEST_F(Auxiliary, FileExistsLooksAtTheNameThenBelowTheHome)
{
    home.WriteFile("Maps/m1.map", "map");
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(FileExists(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(FileExists(home / "Maps/m1.map"));
    // The same file by its relative name, which is found below the home.
    EXPECT_TRUE(FileExists("Maps/m1.map"));
    EXPECT_FALSE(FileExists("Maps/m2.map"));
}

TEST(AuxiliaryExpandLineBreaks, BackslashesBecomeLineBreaks)
{
    // A backslash becomes a line break and swallows one blank after it: of two blanks the second
    // stays, and a blank before the backslash is kept. Two backslashes in a row give two breaks.
    const std::pair<const char*, const char*> cases[] = {
        {"one\\ two", "one\r\ntwo"}, {"a\\  b", "a\r\n b"}, {"a\\\\ b", "a\r\n\r\nb"},
        {"a \\b", "a \r\nb"},        {"plain", "plain"},    {"", ""},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_STREQ(ExpandLineBreaks(input), expected) << input;
    }
}

TEST(AuxiliaryIsIntegerText, AcceptsOneSignedRunOfDigits)
{
    // White space may stand around the number and between the sign and the digits, but not inside
    // the digits. A plus sign is refused, as are a second minus and a sign without digits.
    const std::pair<const char*, bool> cases[] = {
        {"42", true},   {" 42 ", true}, {"-7", true},  {"- 7", true},  {"\t-12\n", true},
        {"0", true},    {"", false},    {"-", false},  {"4 2", false}, {"4-2", false},
        {"--4", false}, {"4a", false},  {"+4", false}, {"  ", false},  {"- -4", false},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(IsIntegerText(text), expected) << '"' << text << '"';
    }
    EXPECT_FALSE(IsIntegerText(nullptr));
}

class AuxiliaryManual : public LoggedHome {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and taken down last, so the recorder is installed only
        // while the logged home stands.
        LoggedHome::SetUp();
        InstallDocumentOpener(opener);
    }
    void TearDown() override
    {
        InstallDocumentOpener(nullptr);
        LoggedHome::TearDown();
    }
    // The fixture keeps its own hold on the recorder so that the tests can read what was opened.
    // GoogleTest builds a new fixture for each test, so every record starts empty.
    std::shared_ptr<RecordingDocumentOpener> opener = std::make_shared<RecordingDocumentOpener>();
};

TEST_F(AuxiliaryManual, AMissingManualIsSaid)
{
    EXPECT_FALSE(OpenManual("user.pdf", nullptr));
    // The missing file is noticed before any viewer or desktop program is tried.
    EXPECT_TRUE(opener->OpenedDocuments().empty());
    EXPECT_TRUE(opener->StartedPrograms().empty());
    ASSERT_EQ(sink->Shown().size(), 1u);
    EXPECT_EQ(sink->Shown()[0].text, "The manual is missing\nManuals/user.pdf");
    EXPECT_EQ(sink->Shown()[0].caption, "Help");
}

TEST_F(AuxiliaryManual, OpensTheManualWithTheDesktopsProgram)
{
    home.WriteFile("Manuals/user.pdf", "%PDF");
    OpenManual("user.pdf", nullptr);
    // With neither a bundled viewer nor one on the search path, the section is dropped and the
    // desktop opens the manual as if none had been given.
    OpenManual("user.pdf", "Chapter 2");
    EXPECT_EQ(opener->OpenedDocuments(),
              (std::vector<std::string>{home / "Manuals/user.pdf", home / "Manuals/user.pdf"}));
    EXPECT_TRUE(opener->StartedPrograms().empty());
}

TEST_F(AuxiliaryManual, NamedDestinationGoesToTheViewerAsAnArgumentList)
{
    home.WriteFile("Manuals/user.pdf", "%PDF");
    home.WriteFile("Manuals/SumatraPDF.exe", "viewer");
    // The blanks and the semicolon must arrive inside a single argument, which shows that the
    // section is not split or run as a command line.
    OpenManual("user.pdf", "Chapter 2; rm -rf");
    ASSERT_EQ(opener->StartedPrograms().size(), 1u);
    EXPECT_EQ(opener->StartedPrograms()[0].program, home / "Manuals/SumatraPDF.exe");
    EXPECT_EQ(opener->StartedPrograms()[0].arguments,
              (std::vector<std::string>{"-named-dest", "Chapter 2; rm -rf", home / "Manuals/user.pdf"}));
    EXPECT_TRUE(opener->OpenedDocuments().empty());
}

// The viewer the set-up installs takes the section after the file, as one argument.
TEST_F(AuxiliaryManual, AViewerOnTheSearchPathOpensTheManualAtTheSection)
{
    home.WriteFile("Manuals/user.pdf", "%PDF");
    opener->SetProgram("xpdf", "/usr/bin/xpdf");
    const std::string manual = home / "Manuals/user.pdf";
    struct Case {
        const char* destination;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"9.5", {manual, "+9.5"}},
        {"-q; rm -rf ~", {manual, "+-q; rm -rf ~"}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(OpenManual("user.pdf", c.destination));
        ASSERT_FALSE(opener->StartedPrograms().empty());
        EXPECT_EQ(opener->StartedPrograms().back().program, "/usr/bin/xpdf");
        EXPECT_EQ(opener->StartedPrograms().back().arguments, c.arguments) << c.destination;
    }
    // Without a section the desktop's program opens it; xpdf only when the desktop has none.
    EXPECT_TRUE(OpenManual("user.pdf", nullptr));
    EXPECT_EQ(opener->OpenedDocuments(), std::vector<std::string>{manual});
    // Now the desktop refuses, so xpdf is started with the manual alone and no section argument.
    opener->SetOpensDocuments(false);
    EXPECT_TRUE(OpenManual("user.pdf", nullptr));
    EXPECT_EQ(opener->StartedPrograms().back().arguments, std::vector<std::string>{manual});
    EXPECT_TRUE(sink->Shown().empty());
}

TEST_F(AuxiliaryManual, WhenNothingOpensTheManualThePlayerIsTold)
{
    home.WriteFile("Manuals/user.pdf", "%PDF");
    opener->SetOpensDocuments(false);
    // No viewer is known yet, so only the desktop is tried before the box appears.
    EXPECT_FALSE(OpenManual("user.pdf", "9.5"));
    // A viewer that is there but does not start gives way to the desktop, and then to the box.
    opener->SetProgram("xpdf", "/usr/bin/xpdf");
    opener->SetStartsPrograms(false);
    EXPECT_FALSE(OpenManual("user.pdf", "9.5"));
    // One refused attempt from each of the two calls; the recorder counts documents it declined to
    // open as well.
    EXPECT_EQ(opener->OpenedDocuments().size(), 2u);
    ASSERT_EQ(sink->Shown().size(), 2u);
    for (const ShownBox& box : sink->Shown()) {
        EXPECT_EQ(box.text,
                  "No PDF viewer could open the manual\n" + (home / "Manuals/user.pdf") +
                      "\nInstall one, such as the Debian package xpdf (the game's set-up, tools/setup.sh, does)");
        EXPECT_EQ(box.caption, "Help");
    }
}

TEST(ManualViewerCommands, TheBundledViewerComesFirstAndOnlyWithASection)
{
    // The finders stand in for the search path, one finding nothing and the other only xpdf, so
    // the result does not depend on what the machine has installed.
    const ProgramFinder none = [](const std::string&) { return std::nullopt; };
    const ProgramFinder xpdf = [](const std::string& name) -> std::optional<std::string> {
        return name == "xpdf" ? std::optional<std::string>("/usr/bin/xpdf") : std::nullopt;
    };
    // The list is in the order of trying. The two viewers take the section differently: the
    // bundled one before the file as a named destination, xpdf after it with a plus sign.
    EXPECT_EQ(ManualViewerCommands("/m/user.pdf", "9.5", "/m/SumatraPDF.exe", xpdf),
              (std::vector<ManualViewerCommand>{{"/m/SumatraPDF.exe", {"-named-dest", "9.5", "/m/user.pdf"}},
                                                {"/usr/bin/xpdf", {"/m/user.pdf", "+9.5"}}}));
    // Without a section even the bundled viewer is left out, although its path is given.
    EXPECT_EQ(ManualViewerCommands("/m/user.pdf", "", "/m/SumatraPDF.exe", none), std::vector<ManualViewerCommand>{});
    EXPECT_TRUE(ManualViewerCommands("/m/user.pdf", "9.5", "", none).empty());
}

TEST_F(Auxiliary, WaitForFileIsBounded)
{
    home.WriteFile("ready.txt", "x");
    // A wait of zero seconds still finds a file that is already there, and keeps the two failing
    // cases from slowing the test.
    EXPECT_TRUE(WaitForFile((home / "ready.txt").c_str(), std::chrono::seconds(0)));
    EXPECT_FALSE(WaitForFile((home / "never.txt").c_str(), std::chrono::seconds(0)));
    EXPECT_FALSE(WaitForFile(nullptr, std::chrono::seconds(0)));
}

} // namespace
