// The document window's flows: the close question and each answer, Open, Save and Save As
// with and without a path, failed reads and writes, and the file dialogs' set-up.
#include "XCWindow.h"

#include "QtFileDialogService.h"
#include "SafeFileWrite.h"
#include "TempHome.h"
#include "WindowTestFixture.h"
#include "XCFileDialog.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <csignal>
#include <filesystem>
#include <functional>
#include <istream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

// Compared with the first line of a box, so it must match the window's wording exactly.
const char* const Question = "Do you want to save the current file?";

// A window whose document is one text; reading or writing can be made to fail halfway.
class TextWindow : public XCWindow {
public:
    using XCWindow::XCWindow;

    std::string document = "battle 1\n";
    bool failRead = false;
    bool failWrite = false;
    int newCalls = 0;

    // Reads the whole stream before it fails, then leaves a document that is visibly half
    // replaced: "damaged battle" becomes "half of dam". The tests can thus tell a reader that
    // failed from one that was not called.
    bool ReadDocument(std::istream& in, const char*) override
    {
        // istreambuf_iterator takes the bytes as they are, while formatted reading would skip
        // blanks and line ends.
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (failRead) {
            document = "half of " + text.substr(0, 3);
            return false;
        }
        document = text;
        return true;
    }
    // The failing case puts out some bytes before it returns false, so a test can see whether they
    // reached the earlier file.
    bool WriteDocument(std::ostream& out) override
    {
        if (failWrite) {
            out << "half";
            return false;
        }
        out << document;
        return true;
    }
    // Flags and file name differ from those of GetSaveParams, so a request shows which of the two
    // filled it. The name carries a folder and a backslash on purpose, to be passed on as it is.
    void GetOpenParams(XCFileDialogParams& params) override
    {
        params.SetFlags(0x100C);
        params.SetFilter("Battles (*.btl)|*.btl|");
        params.SetDefaultExt("btl");
        params.SetFileName("Saves\\battle.btl");
    }
    void GetSaveParams(XCFileDialogParams& params) override
    {
        params.SetFlags(0x000E);
        params.SetFilter("Battles (*.btl)|*.btl|");
        params.SetDefaultExt("btl");
        params.SetFileName("battle.btl");
    }
    // Counts instead of clearing the text, so a test sees how often New got past the question.
    void OnNew() override { ++newCalls; }
};

class XCWindowTest : public WindowTest {
protected:
    // The boxes' first lines: a failure's reason follows on the next.
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        // The const_cast is needed because Boxes() is called from a const method; the list is only
        // read.
        for (const ShownBox& box : const_cast<XCWindowTest*>(this)->Boxes().Shown()) {
            // Without a line end find() gives npos, and substr then takes the whole text.
            texts.push_back(box.text.substr(0, box.text.find('\n')));
        }
        return texts;
    }

    TempHome home;
};

TEST_F(XCWindowTest, CloseQuestionAndEachAnswer)
{
    struct Case {
        const char* name;
        bool modified;
        bool hasPath;
        bool failWrite;
        // No value means that no answer is queued, because no question is expected.
        std::optional<int> answer;
        bool closes;
        // No clears the flag although nothing was saved: the changes are given up. A failed or
        // cancelled save leaves it set, and the window stays open.
        bool modifiedAfter;
        const char* fileAfter;
        std::vector<std::string> boxes;
    };
    // In the last case no answer is queued for the file dialog, which then counts as cancelled.
    // The failed write is the one case with a second box after the question.
    const Case cases[] = {
        {"unchanged", false, true, false, std::nullopt, true, false, "old", {}},
        {"cancel", true, true, false, AnswerCancel, false, true, "old", {Question}},
        {"no", true, true, false, AnswerNo, true, false, "old", {Question}},
        {"yes", true, true, false, AnswerYes, true, false, "battle 1\n", {Question}},
        {"yes, write fails", true, true, true, AnswerYes, false, true, "old", {Question, "Error writing file"}},
        {"yes, no path, dialog cancelled", true, false, false, AnswerYes, false, true, "old", {Question}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh sink, so that boxes and unused answers of the case before do not carry over.
        Boxes() = ScriptedMessageSink();
        // Written again for each case, since the plain "yes" case replaces the content.
        const std::string path = home.WriteFile("battle.btl", "old");
        TextWindow window(c.hasPath ? path.c_str() : nullptr);
        window.SetModified(c.modified);
        window.failWrite = c.failWrite;
        if (c.answer) {
            Boxes().QueueAnswer(*c.answer);
        }

        EXPECT_EQ(window.close(), c.closes);
        EXPECT_EQ(window.IsModified(), c.modifiedAfter);
        // Where the window has no path, this file is not its own and has to stay "old" as well.
        EXPECT_EQ(TempHome::ReadFile(path), c.fileAfter);
        EXPECT_EQ(BoxTexts(), c.boxes);
        if (!c.boxes.empty()) {
            const ShownBox& question = Boxes().Shown().front();
            EXPECT_EQ(question.caption, "File Has Changed");
            EXPECT_EQ(question.type, BoxYesNoCancel | BoxIconQuestion);
        }
        // An optional without a value does not equal AnswerYes, so the unchanged case skips this.
        // The folder is set even where the window has a path and no file dialog opens.
        if (c.answer == AnswerYes) {
            EXPECT_EQ(window.Folder(), "Scenarios") << "Yes opens any file dialog among the scenarios";
        }
    }
}

TEST_F(XCWindowTest, YesWhereTheFolderTakesNoFileOffersSaveAs)
{
    // A plain file where the document's folder should be: nothing can be written there.
    const std::string notAFolder = home.WriteFile("plain", "x");
    // A path below a plain file fails for any user, while a folder without write permission would
    // not stop root.
    const std::string unwritable = notAFolder + "/battle.btl";
    const std::string elsewhere = home / "elsewhere.btl";
    TextWindow window(unwritable.c_str());
    window.SetModified(true);
    // Both answers must be queued before CanClose(), which asks the question and runs the save
    // within the one call.
    Boxes().QueueAnswer(AnswerYes);
    FileDialogs().QueueAnswer(elsewhere);

    EXPECT_TRUE(window.CanClose());

    ASSERT_EQ(FileDialogs().Requests().size(), 1U);
    EXPECT_EQ(FileDialogs().Requests()[0].kind, FileDialogRequest::Kind::Save);
    EXPECT_EQ(TempHome::ReadFile(elsewhere), "battle 1\n");
    EXPECT_EQ(window.FileName(), elsewhere);
    EXPECT_FALSE(window.IsModified());
    // The unusable folder leads straight to the file dialog, with no error box in between.
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Question});
}

TEST_F(XCWindowTest, SaveWithoutAPathAsksWhereAndWithAPathWritesAtOnce)
{
    TextWindow window;
    window.SetFolder("Saves");
    window.SetModified(true);
    const std::string chosen = home / "first.btl";
    FileDialogs().QueueAnswer(chosen);

    window.Save();

    ASSERT_EQ(FileDialogs().Requests().size(), 1U);
    const FileDialogRequest& request = FileDialogs().Requests()[0];
    // The fields below are those set by GetSaveParams, handed on unchanged; the folder comes from
    // the window.
    EXPECT_EQ(request.kind, FileDialogRequest::Kind::Save);
    EXPECT_EQ(request.folder, "Saves");
    EXPECT_EQ(request.defaultExt, "btl");
    EXPECT_EQ(request.fileName, "battle.btl");
    EXPECT_EQ(request.flags, 0x000EU);
    EXPECT_EQ(request.filter, "Battles (*.btl)|*.btl|");
    EXPECT_EQ(window.FileName(), chosen);
    EXPECT_EQ(TempHome::ReadFile(chosen), "battle 1\n");
    EXPECT_FALSE(window.IsModified());

    window.document = "battle 2\n";
    window.SetModified(true);
    window.Save();
    EXPECT_EQ(FileDialogs().Requests().size(), 1U) << "a window with a path asks nothing";
    EXPECT_EQ(TempHome::ReadFile(chosen), "battle 2\n");
    EXPECT_FALSE(window.IsModified());
    EXPECT_TRUE(Boxes().Shown().empty());
}

TEST_F(XCWindowTest, CancelledSaveAsChangesNothing)
{
    const std::string path = home.WriteFile("battle.btl", "old");
    TextWindow window(path.c_str());
    window.SetModified(true);

    // No answer is queued for the file dialog, so it gives no file, as if the user had cancelled.
    window.SaveAs();

    EXPECT_EQ(FileDialogs().Requests().size(), 1U);
    EXPECT_EQ(window.FileName(), path);
    EXPECT_TRUE(window.IsModified());
    EXPECT_EQ(TempHome::ReadFile(path), "old");
}

// Writes beyond the limit fail as on a full disk (with "File too large" for the reason), for
// the time the object lives.
class FileSizeLimit {
public:
    // The signal has to be ignored before the limit falls: by default SIGXFSZ ends the process,
    // and only when it is ignored does the write return an error that the code under test can
    // report.
    explicit FileSizeLimit(rlim_t bytes)
    {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, &_signal);
        ::getrlimit(RLIMIT_FSIZE, &_limit);
        // Only the soft limit is lowered. The hard one stays as it was, so the destructor can
        // raise the soft limit again without special rights.
        struct rlimit lower = _limit;
        lower.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lower);
    }
    // Undone in reverse order: with the handler back first, a write under the low limit could
    // still end the process.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &_limit);
        ::sigaction(SIGXFSZ, &_signal, nullptr);
    }
    // A copy would lift the limit at its own end while the other object still lives.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    struct rlimit _limit {};
    struct sigaction _signal {};
};

TEST_F(XCWindowTest, FailedWriteKeepsTheEarlierFileAndSaysWhy)
{
    struct Case {
        const char* name;
        std::string path;
        bool failWrite;
        // Asked before a step of the write: 0 lets it go on, an error number makes it fail with
        // that error. An empty function leaves the write alone.
        std::function<int(SafeWriteStep)> failure;
        // Above zero, the document has this many bytes and the file size limit applies as well.
        std::size_t documentBytes;
        std::string text;
    };
    const std::string earlier = home.WriteFile("battle.btl", "old");
    const std::string folder = home.Path().string();
    // Builds a hook that fails one chosen step and lets the others pass.
    const auto failing = [](SafeWriteStep failed, int code) {
        return [failed, code](SafeWriteStep step) { return step == failed ? code : 0; };
    };
    // The reasons in brackets are the system's own texts for EFBIG, EACCES and EXDEV. The last
    // case does not speak of an earlier file, as there is none in a missing folder.
    const Case cases[] = {
        {"writer fails halfway", earlier, true, nullptr, 0,
         "Error writing file\n" + earlier + ": the file could not be written completely; the earlier file is kept"},
        {"disk full", earlier, false, nullptr, 1u << 20,
         "Error writing file\n" + earlier +
             ": the file could not be written completely (is the disk full?) (File too large); the earlier file is "
             "kept"},
        {"no permission", earlier, false, failing(SafeWriteStep::Create, EACCES), 0,
         "Unable to open file\n" + earlier + ": no file can be made in the folder " + folder +
             ", which is read-only (Permission denied); the earlier file is kept"},
        {"rename refused", earlier, false, failing(SafeWriteStep::Rename, EXDEV), 0,
         "Error closing file\n" + earlier +
             ": the file cannot be replaced (Invalid cross-device link); the earlier "
             "file is kept"},
        {"folder missing", home / "missing/battle.btl", false, nullptr, 0,
         "Unable to open file\n" + (home / "missing/battle.btl") + ": there is no folder " + (home / "missing")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Boxes() = ScriptedMessageSink();
        TextWindow window(c.path.c_str());
        window.failWrite = c.failWrite;
        if (c.documentBytes > 0) {
            window.document = std::string(c.documentBytes, 'x');
        }
        window.SetModified(true);
        // The hook applies to the whole program, so the one before it is kept and put back after
        // the write. That happens ahead of the checks, because a failing ASSERT leaves the test at
        // once.
        const SafeWriteFailure earlierFailure = InstallSafeWriteFailure(c.failure);
        // Starts as true, so that EXPECT_FALSE passes only if WriteFile() returned false.
        bool written = true;
        {
            // The document of 1 MiB exceeds the limit of 64 KiB, so the write fails on the way.
            // The limit holds for the whole process, test output included, so this block ends it
            // right after the write. FileSizeLimit cannot be copied; the optional is built in
            // place.
            const std::optional<FileSizeLimit> limit =
                c.documentBytes > 0 ? std::make_optional<FileSizeLimit>(64u << 10) : std::nullopt;
            written = window.WriteFile();
        }
        InstallSafeWriteFailure(earlierFailure);

        EXPECT_FALSE(written);
        ASSERT_EQ(Boxes().Shown().size(), 1U);
        EXPECT_EQ(Boxes().Shown()[0].text, c.text);
        EXPECT_EQ(Boxes().Shown()[0].caption, "File Write Error");
        EXPECT_EQ(Boxes().Shown()[0].type, BoxOk | BoxIconWarning);
        EXPECT_TRUE(window.IsModified());
        EXPECT_EQ(window.FileName(), c.path);
    }
    EXPECT_EQ(TempHome::ReadFile(earlier), "old");
    std::vector<std::string> left;
    // Looks at the home folder after all five cases, so a leftover of any of them shows here, and
    // so would a "missing" folder made on the way.
    for (const auto& entry : std::filesystem::directory_iterator(home.Path())) {
        left.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(left, std::vector<std::string>{"battle.btl"}) << "no temporary file is left behind";
}

TEST_F(XCWindowTest, FailedReadGoesBackToTheEarlierPathAndLeavesTheDocument)
{
    const std::string good = home.WriteFile("good.btl", "good battle");
    const std::string damaged = home.WriteFile("damaged.btl", "damaged battle");
    struct Case {
        const char* name;
        std::string path;
        // The box's first line, then the file and the cause.
        std::string text;
        const char* documentAfter;
    };
    // A missing file does not reach the reader, so the document stays "good battle". The damaged
    // one does, and ReadDocument leaves "half of " and the first three letters.
    const Case cases[] = {
        {"reader fails", damaged,
         "Error reading file\n" + damaged + ": the file does not hold a document this window reads", "half of dam"},
        {"file missing", home / "missing.btl", "Unable to open file\n" + (home / "missing.btl") + ": no such file",
         "good battle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Boxes() = ScriptedMessageSink();
        TextWindow window(good.c_str());
        // The good read makes good.btl the earlier path that a failed read has to return to.
        ASSERT_TRUE(window.ReadFile());
        window.failRead = true;
        // Set after the good read, so the later check concerns the failed read alone.
        window.SetModified(true);

        // Changes the path and reads nothing; ReadFile() then uses it and, on failure, puts the
        // earlier one back.
        window.SetFileName(c.path.c_str());
        EXPECT_FALSE(window.ReadFile());

        ASSERT_EQ(Boxes().Shown().size(), 1U);
        EXPECT_EQ(Boxes().Shown()[0].text, c.text);
        EXPECT_EQ(Boxes().Shown()[0].caption, "File Read Error");
        EXPECT_EQ(Boxes().Shown()[0].type, BoxOk | BoxIconWarning);
        EXPECT_EQ(window.FileName(), good);
        EXPECT_TRUE(window.IsModified()) << "the modified flag stays as it was";
        EXPECT_EQ(window.document, c.documentAfter) << "the document stays as the reader left it";
    }
    EXPECT_EQ(TempHome::ReadFile(damaged), "damaged battle");
}

TEST_F(XCWindowTest, FailedFirstReadLeavesNoPathSoSaveAsks)
{
    const std::string damaged = home.WriteFile("damaged.btl", "damaged battle");
    TextWindow window(damaged.c_str());
    window.failRead = true;

    EXPECT_FALSE(window.ReadFile());
    // No read has succeeded yet, so there is no path to return to. If the damaged file's name
    // stayed, the next Save would write "half of dam" over it.
    EXPECT_EQ(window.FileName(), "");

    // No file is queued, so the dialog counts as cancelled and nothing is written.
    window.Save();
    EXPECT_EQ(FileDialogs().Requests().size(), 1U);
    EXPECT_EQ(TempHome::ReadFile(damaged), "damaged battle");
}

TEST_F(XCWindowTest, OpenAsksForAFileInTheWindowsFolderAndReadsIt)
{
    const std::string chosen = home.WriteFile("Saves/other.btl", "other battle");
    TextWindow window;
    window.SetFolder(home.Path().string().c_str());
    window.SetModified(true);
    // One answer is enough for two calls of Open(): No clears the modified flag, so the second
    // call has nothing to ask.
    Boxes().QueueAnswer(AnswerNo);
    // The first dialog is cancelled, the second gives the chosen file.
    FileDialogs().QueueAnswer(std::nullopt);
    FileDialogs().QueueAnswer(chosen);

    window.Open();
    EXPECT_EQ(window.FileName(), "") << "a cancelled dialog changes nothing";
    // No gave up the changes, but the text itself stays until another file is read.
    EXPECT_EQ(window.document, "battle 1\n");

    window.Open();
    ASSERT_EQ(FileDialogs().Requests().size(), 2U);
    // Index 1 is the second dialog; the first was the cancelled one.
    const FileDialogRequest& request = FileDialogs().Requests()[1];
    EXPECT_EQ(request.kind, FileDialogRequest::Kind::Open);
    EXPECT_EQ(request.folder, home.Path().string());
    EXPECT_EQ(request.defaultExt, "btl");
    EXPECT_EQ(request.fileName, "Saves\\battle.btl");
    EXPECT_EQ(request.flags, 0x100CU);
    EXPECT_EQ(window.FileName(), chosen);
    EXPECT_EQ(window.document, "other battle");
    EXPECT_FALSE(window.IsModified());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Question}) << "asked once, before the first dialog";
}

TEST_F(XCWindowTest, OpenRefusedByTheCloseQuestionShowsNoDialog)
{
    TextWindow window;
    window.SetModified(true);
    Boxes().QueueAnswer(AnswerCancel);

    window.Open();

    // The question comes before the file dialog, so Cancel ends Open() before any request is made.
    EXPECT_TRUE(FileDialogs().Requests().empty());
    EXPECT_TRUE(window.IsModified());
}

TEST_F(XCWindowTest, NewClearsTheDocumentOnlyWhenItMayBeGivenUp)
{
    const std::string path = home.WriteFile("battle.btl", "old");
    TextWindow window(path.c_str());
    window.SetModified(true);
    // One answer for each of the two calls of New(): the first keeps everything, the second gives
    // the document up.
    Boxes().QueueAnswer(AnswerCancel);
    Boxes().QueueAnswer(AnswerNo);

    window.New();
    EXPECT_EQ(window.FileName(), path);
    EXPECT_EQ(window.newCalls, 0);

    window.New();
    EXPECT_EQ(window.FileName(), "");
    EXPECT_FALSE(window.IsModified());
    EXPECT_EQ(window.newCalls, 1);
}

TEST_F(XCWindowTest, NamesSetFromTheWindowsOwnTextStayTheSame)
{
    TextWindow window("Saves/battle.btl");
    window.SetFolder("Saves");
    // The pointer leads into the very string that the call replaces. A setter that emptied its
    // string before copying would lose the name.
    window.SetFileName(window.FileName().c_str());
    window.SetFolder(window.Folder().c_str());
    EXPECT_EQ(window.FileName(), "Saves/battle.btl");
    EXPECT_EQ(window.Folder(), "Saves");
    // A null name means no path, the same as an empty one.
    window.SetFileName(nullptr);
    EXPECT_EQ(window.FileName(), "");
}

TEST_F(XCWindowTest, ExitClosesTheWindowOnceBackInTheEventLoop)
{
    TextWindow window;
    window.show();
    window.OnExit();
    // OnExit() leaves the close to the event loop, so its caller can return while the window is
    // still there.
    EXPECT_TRUE(window.isVisible());

    QApplication::processEvents();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(XCWindowTest, ExitOfAModifiedWindowAsksFirst)
{
    TextWindow window;
    window.SetModified(true);
    window.show();
    Boxes().QueueAnswer(AnswerCancel);

    // The close that follows goes through the same question as any other, and Cancel keeps the
    // window open.
    window.OnExit();
    QApplication::processEvents();

    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Question});
}

TEST(FileDialogInitialPath, FolderAndNameOrThePatternOfTheExtension)
{
    // Relative folders are resolved against the current folder, so the expected paths are built
    // from it at run time.
    const std::string cwd = std::filesystem::current_path().string();
    // A folder inside the name is dropped, with either kind of slash: "Saves" and
    // "Saves\\battle.btl" give Saves/battle.btl and not Saves twice. Without a name the result is
    // the pattern in the current folder, and the given folder is left out too. An absolute folder
    // stays as it is.
    const std::tuple<const char*, const char*, const char*, std::string> cases[] = {
        {"Saves", "Saves\\battle.btl", "btl", cwd + "/Saves/battle.btl"},
        {"Saves", "Saves/battle.btl", "btl", cwd + "/Saves/battle.btl"},
        {"Scenarios", "main.scn", "scn", cwd + "/Scenarios/main.scn"},
        {"", "battle.btl", "btl", cwd + "/battle.btl"},
        {"/games/Saves", "Saves\\battle.btl", "btl", "/games/Saves/battle.btl"},
        {"Saves", "", "btl", cwd + "/*.btl"},
        {"", "", "btl", cwd + "/*.btl"},
    };
    for (const auto& [folder, name, extension, expected] : cases) {
        EXPECT_EQ(FileDialogInitialPath(folder, name, extension), expected) << folder << " " << name;
    }
    // Longer than common file systems allow for a name, which does no harm because the path is
    // only put together and no file is opened.
    const std::string longName(2000, 'n');
    EXPECT_EQ(FileDialogInitialPath("Saves", longName, "btl"), cwd + "/Saves/" + longName) << "no length limit";
}

TEST(QtNameFilters, PairsOfDescriptionAndPattern)
{
    // The text is read in pairs of description and pattern. A pattern already in the description
    // is not added twice, semicolons become the blanks that Qt expects, and a description without
    // a pattern gives no filter, nor does the empty end after "||".
    const std::pair<const char*, QStringList> cases[] = {
        {"Battles (*.btl)|*.btl|", {"Battles (*.btl)"}},
        {"Battles|*.btl|Scenarios|*.scn|", {"Battles (*.btl)", "Scenarios (*.scn)"}},
        {"Battle files (*.btl;*.bte)|*.btl;*.bte|All Files (*.*)|*.*||",
         {"Battle files (*.btl *.bte)", "All Files (*.*)"}},
        {"No pattern|", {}},
        {"", {}},
    };
    for (const auto& [filter, expected] : cases) {
        EXPECT_EQ(QtNameFilters(filter), expected) << filter;
    }
}

class XCFileDialogTest : public WindowTest {};

TEST_F(XCFileDialogTest, OpensInTheFolderWithTheProposedFileCentredOnItsOwner)
{
    TempHome home;
    home.WriteFile("Saves/battle.btl", "x");
    // The current folder belongs to the whole process, so it is kept here and put back at the end
    // for the tests that follow.
    const QString previous = QDir::currentPath();
    // Makes the relative folder "Saves" lead into the temporary home.
    QDir::setCurrent(QString::fromStdString(home.Path().string()));

    QWidget owner;
    owner.setGeometry(100, 80, 900, 700);
    owner.show();
    // The dialogs are children of the owner but also locals declared after it. They are destroyed
    // first and leave its list of children, so the owner does not delete them a second time.
    XCFileSaveDialog save("Saves", "btl", "Saves\\battle.btl", 0x000E, "Battles (*.btl)|*.btl|", &owner);
    save.show();
    XCFileOpenDialog open("Saves", "btl", "", 0x100C, "Battles|*.btl|Scenarios|*.scn|", &owner);

    // Both centres are taken with the window frames, so a title bar on one side only cannot shift
    // the comparison.
    EXPECT_EQ(save.frameGeometry().center(), owner.frameGeometry().center());
    EXPECT_EQ(save.InitialPath(), home.Path().string() + "/Saves/battle.btl");
    EXPECT_EQ(save.directory().absolutePath(), QString::fromStdString((home.Path() / "Saves").string()));
    EXPECT_EQ(save.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(save.fileMode(), QFileDialog::AnyFile);
    // With this option off, Qt asks before an existing file is replaced.
    EXPECT_FALSE(save.testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(save.defaultSuffix(), "btl");
    EXPECT_EQ(save.nameFilters(), QStringList{"Battles (*.btl)"});

    EXPECT_EQ(open.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(open.fileMode(), QFileDialog::ExistingFile);
    // Without a proposed name the dialog has no initial path.
    EXPECT_EQ(open.InitialPath(), "");
    EXPECT_EQ(open.nameFilters(), (QStringList{"Battles (*.btl)", "Scenarios (*.scn)"}));

    save.hide();
    QDir::setCurrent(previous);
}

TEST_F(XCFileDialogTest, QtServiceGivesTheChosenFileOrNothing)
{
    TempHome home;
    const std::string target = home.WriteFile("battle.btl", "x");
    QWidget owner;
    FileDialogRequest request;
    request.folder = home.Path().string();
    request.defaultExt = "btl";
    request.fileName = "battle.btl";
    request.flags = 0x100C;
    request.filter = "Battles|*.btl|";

    // Answers the dialog once it runs modally (it may take a few turns of the loop).
    const auto answerWith = [](bool accept) {
        // On the heap, because it must go on ticking after this function has returned and while
        // Choose() blocks. It deletes itself once it has answered.
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, [poll, accept] {
            // Null when no modal window is up yet, and also when it is of another kind. The timer
            // then tries again 10 ms later.
            auto* dialog = qobject_cast<XCFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                return;
            }
            // deleteLater and not delete, since the timer is still sending the signal that runs
            // this code. Stopping it keeps a second tick from answering another dialog.
            poll->deleteLater();
            poll->stop();
            if (accept) {
                // accept() is protected in QFileDialog but public in QDialog, hence the cast;
                // being virtual, the call still runs the file dialog's own version.
                static_cast<QDialog*>(dialog)->accept();
            } else {
                dialog->reject();
            }
        });
        poll->start(10);
    };
    QtFileDialogService service;
    // Has to come before Choose(), which does not return until its dialog is closed.
    answerWith(true);
    // Nothing is picked by hand: accepting takes the proposed battle.btl in the request's folder,
    // which exists.
    EXPECT_EQ(service.Choose(request, &owner), std::optional<std::string>(target));
    // The first timer is used up, so the second dialog needs its own.
    answerWith(false);
    EXPECT_EQ(service.Choose(request, &owner), std::nullopt);
}

} // namespace
