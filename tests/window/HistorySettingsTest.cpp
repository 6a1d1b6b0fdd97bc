// The history as the settings keep it: always, this session, never; the
// question when it stops being saved; the bound on records; export.
#include <QAbstractButton>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <utility>
#include <vector>
#if defined(Q_OS_UNIX)
#include <sys/resource.h>
#include <unistd.h>

#include "tests/common/ChildProcess.h"
#endif

#include "SettingsFixture.h"
#include "history/HistoryStore.h"
#include "settings/UserSettings.h"
#include "window/HistoryExport.h"
#include "window/HistoryWindow.h"
#include "window/WindowTexts.h"

namespace {

using settings::HistoryMode;
using settings::Settings;

// Each record is one line of five tab-separated fields: time, expression, postfix form, kind ("="
// for a value, "!" for an error), and the value or the message. The last line ends in a newline
// too, so an appended record starts a line of its own and counting '\n' counts records.
constexpr char kTwoRecords[] =
    "2026-12-22T18:50:02+08:00\t(1+2)*3\t1,2,+,,3,*,\t=\t9\n"
    "2026-12-22T18:51:10+08:00\t1/0\t1,0,/,\t!\tFloating point division by zero.\n";

// Five records, "1+0 = 1" to "5+0 = 5", oldest first.
QByteArray FiveRecords() {
    QByteArray five;
    for (int i = 1; i <= 5; ++i) {
        // arg(i) fills all four %1 at once: for 3 the line reads 18:50:03, "3+0", "3,0,+," and
        // "3". A single digit keeps the seconds at two places, so i must stay below 10.
        five +=
            QStringLiteral("2026-12-22T18:50:0%1+08:00\t%1+0\t%1,0,+,\t=\t%1\n").arg(i).toUtf8();
    }
    return five;
}

class HistorySettingsTest : public FormTest {
protected:
    // Deliberately empty: a test first puts its history and settings on disk, and only then starts
    // a calculator with Open().
    void SetUp() override {}
    // The form goes before the default settings are written back, so the next test doesn't start
    // from this one's choices. A test that opened no form resets a null pointer, which does
    // nothing.
    void TearDown() override {
        form.reset();
        WriteSettings(Settings{});
    }

    // A calculator started with `chosen` on disk, its history in `path`.
    void Open(const Settings& chosen, const QString& path) {
        // The old calculator is gone before the settings change and before the new one starts, so
        // two never run on the same history file.
        form.reset();
        WriteSettings(chosen);
        form = std::make_unique<TForm1>(nullptr, path.toStdString());
        form->show();
        form->activateWindow();
        // The tests send keys and check the focus, so the window must be active first. A failed
        // ASSERT here leaves only this helper; the test itself goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    static Settings WithHistory(HistoryMode mode, int keepLast = 0) {
        Settings s;
        s.history = mode;
        s.keepLast = keepLast;
        return s;
    }

    // The file lies in a subfolder that only WriteHistory() makes here, so a test can also tell
    // whether the calculator created the folder.
    QString Path() const { return dir.filePath(QStringLiteral("history/history.txt")); }

    // Replaces whatever the file held, as WriteOnly truncates it. The file is flushed and closed
    // on return, so call this before Open() for the calculator to find the records.
    void WriteHistory(const QByteArray& bytes) const {
        QDir().mkpath(QFileInfo(Path()).path());
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A missing file reads as empty, just like an empty one; tests that care about the difference
    // check QFileInfo::exists() as well.
    QByteArray ReadHistory() const {
        QFile file(Path());
        if (!file.open(QIODevice::ReadOnly)) return {};
        return file.readAll();
    }

    // A session of calculations: typed, pasted, failed, recalled.
    void CalculateAFew() const {
        // 7 / 0 brings up an error box, so the caller must have CloseNextBox() waiting before it
        // calls this.
        ClickButtons("1 + 2 = C 7 / 0 =");
        // The pasted text ends in "=", so the paste also calculates: the tests expect "2^10 =
        // 1024" in the list without a click on the button.
        QApplication::clipboard()->setText(QStringLiteral("2^10="));
        ClickButtons("C");
        SendKey(Find<QWidget>("InputSec"), Qt::Key_V, Qt::ControlModifier);
    }

    THistoryWindow* History() const { return form->findChild<THistoryWindow*>(); }
    QListView* List() const { return form->findChild<QListView*>(QStringLiteral("HistoryList")); }

    // Waits for the window to be active, because the tests go on to send keys to its list.
    // History() is used unchecked, so a form must be open.
    void OpenHistory() const {
        History()->Open();
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == History(); }));
    }
    // The rows as displayed, in the model's order, which is oldest first.
    QStringList Lines() const {
        QStringList lines;
        for (int row = 0; row < List()->model()->rowCount(); ++row) {
            lines << List()->model()->index(row, 0).data().toString();
        }
        return lines;
    }
    // Empty when the label is missing or hidden, so comparing with "" means that the user sees no
    // notice. A label in a closed window counts as hidden: open the history window first.
    QString Notice() const {
        auto* notice = form->findChild<QLabel*>(QStringLiteral("HistoryNotice"));
        return notice != nullptr && notice->isVisible() ? notice->text() : QString();
    }
    // Ctrl+S in the list, with `target` chosen in the file dialog it opens.
    void ExportThroughTheDialog(const QString& target) const {
        // Armed before the key is sent, since the dialog holds up keyClick() until it closes; the
        // timer then fires inside the dialog's own event loop.
        QTimer::singleShot(0, form.get(), [target] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) return;
            dialog->selectFile(target);
            // accept() is protected in QFileDialog, so it is called by name through the
            // meta-object.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        QTest::keyClick(List(), Qt::Key_S, Qt::ControlModifier);
    }

    // Made anew for each test and deleted with its contents. As a member of the derived class it
    // goes before the base's members, which is one more reason for TearDown() to drop the form
    // itself.
    QTemporaryDir dir;
};

TEST_F(HistorySettingsTest, NeverAndThisSessionLeaveTheFileByteForByte) {
    struct Case {
        int line;
        HistoryMode mode;
        bool fileThere;
        QStringList listed;
    };
    // What this run calculated, without the failed 7/0, which is filtered out below. The two
    // records of the file must not show up in either mode.
    const QStringList session = {"1+2 = 3", "2^10 = 1024"};
    const Case cases[] = {
        {__LINE__, HistoryMode::kNever, true, {}},
        {__LINE__, HistoryMode::kNever, false, {}},
        {__LINE__, HistoryMode::kThisSession, true, session},
        {__LINE__, HistoryMode::kThisSession, false, session},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The whole folder goes, not just the file: a history folder left by an earlier row would
        // fail the check that none was created.
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        if (c.fileThere) WriteHistory(kTwoRecords);
        // Taken after the file is written and before the calculator starts. It catches a rewrite
        // with identical bytes, which comparing the contents would miss.
        const QDateTime before = QFileInfo(Path()).lastModified();
        Open(WithHistory(c.mode), Path());
        const auto box = CloseNextBox(form.get());  // division by zero
        CalculateAFew();
        OpenHistory();
        QStringList listed = Lines();
        // The failed one is listed with its message; only its result differs.
        listed.removeIf([](const QString& line) { return line.startsWith("7/0"); });
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(Notice().contains(c.mode == HistoryMode::kNever ? HistoryNeverText()
                                                                  : HistorySessionText()),
                  true)
            << Notice().toStdString();
        // Closed before the file is looked at, so anything written on the way out is caught too.
        form.reset();
        if (c.fileThere) {
            EXPECT_EQ(ReadHistory(), kTwoRecords);
            EXPECT_EQ(QFileInfo(Path()).lastModified(), before);
        } else {
            EXPECT_FALSE(QFileInfo::exists(QFileInfo(Path()).path())) << "not even the folder";
        }
    }
}

TEST_F(HistorySettingsTest, TheQuestionBelongsToTheSettingsWindowWhichKeepsTheFocus) {
    // With the history window open as well, the question could come up over the wrong window, or
    // the focus could fall to it afterwards.
    WriteHistory(kTwoRecords);
    Open(Settings{}, Path());
    OpenHistory();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == form.get(); }));
    QTest::keyClick(Find<QWidget>("InputSec"), Qt::Key_Comma, Qt::ControlModifier);
    auto* window = form->findChild<QDialog*>(QStringLiteral("SettingsWindow"));
    ASSERT_NE(window, nullptr);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }));
    QWidget* owner = nullptr;
    // Fires while click() below is still waiting in the question's event loop, so `owner` is set
    // by the time it is compared. If no box is up it stays null and the comparison fails.
    QTimer::singleShot(0, form.get(), [&owner] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        // The box's parent may be a widget inside the window, so its top-level window is what gets
        // compared.
        owner = box->parentWidget() != nullptr ? box->parentWidget()->window() : nullptr;
        QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
    });
    window->findChild<QRadioButton*>(QStringLiteral("HistoryNever"))->click();
    EXPECT_EQ(owner, window) << "asked in the window the change was made in";
    // Activation arrives through the event loop after the box closes, so it is waited for rather
    // than read at once.
    EXPECT_TRUE(QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }))
        << "and the focus stays there, not in the history window";
}

TEST_F(HistorySettingsTest, TurningItOffAsksWhetherToDeleteTheFile) {
    struct Case {
        int line;
        const char* radio;
        QMessageBox::StandardButton answer;
        bool fileStays;
    };
    const Case cases[] = {
        {__LINE__, "HistoryNever", QMessageBox::No, true},
        {__LINE__, "HistoryNever", QMessageBox::Yes, false},
        {__LINE__, "HistorySession", QMessageBox::No, true},
        {__LINE__, "HistorySession", QMessageBox::Yes, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Written again for each row, as the one before may have deleted it on "Yes".
        WriteHistory(kTwoRecords);
        Open(Settings{}, Path());
        QTest::keyClick(Find<QWidget>("InputSec"), Qt::Key_Comma, Qt::ControlModifier);
        auto* window = form->findChild<QDialog*>(QStringLiteral("SettingsWindow"));
        ASSERT_NE(window, nullptr);
        // Must be waiting before the click: the radio button opens the question, and click()
        // returns only once that is answered. The text it showed is read through the pointer
        // afterwards.
        const auto question = AnswerNextQuestion(form.get(), c.answer);
        window->findChild<QRadioButton*>(QString::fromLatin1(c.radio))->click();
        EXPECT_EQ(*question, DeleteSavedHistoryText());
        EXPECT_EQ(QFileInfo::exists(Path()), c.fileStays);
        if (c.fileStays) {
            EXPECT_EQ(ReadHistory(), kTwoRecords);
        }
        // And from then on the file is left alone.
        ClickButtons("C 4 + 4 =");
        // After "Yes" both sides are empty, which an empty file would also satisfy; the next check
        // tells that no file was made again.
        EXPECT_EQ(ReadHistory(), c.fileStays ? QByteArray(kTwoRecords) : QByteArray());
        EXPECT_EQ(QFileInfo::exists(Path()), c.fileStays);
        // Back to always: saved again, and no question.
        const auto none = AnswerNextQuestion(form.get(), QMessageBox::Yes);
        window->findChild<QRadioButton*>(QStringLiteral("HistoryAlways"))->click();
        // Lets a question that was merely queued come up, so that the empty text below really
        // means none was asked.
        QApplication::processEvents();
        EXPECT_EQ(*none, "");
        ClickButtons("C 5 + 5 =");
        // Only the tail is compared: the time is that of the run, and the two old records come
        // before it only in the rows answered "No".
        EXPECT_TRUE(ReadHistory().endsWith("\t5+5\t5,5,+,\t=\t10\n"))
            << ReadHistory().toStdString();
        QFile::remove(Path());
    }
}

TEST_F(HistorySettingsTest, SwitchingToThisSessionKeepsThisRunsRecordsListed) {
    struct Case {
        int line;
        bool openedBefore;  // the history window was open before the switch
    };
    for (const Case& c : {Case{__LINE__, false}, Case{__LINE__, true}}) {
        SCOPED_TRACE(c.line);
        WriteHistory(kTwoRecords);
        Open(Settings{}, Path());
        // Calculated while the history is still being saved, so it becomes the third record in the
        // file and must survive the switch in the list.
        ClickButtons("1 + 2 =");
        if (c.openedBefore) {
            OpenHistory();
            EXPECT_EQ(Lines().size(), 3);
            QApplication::setActiveWindow(form.get());
        }
        QTest::keyClick(Find<QWidget>("InputSec"), Qt::Key_Comma, Qt::ControlModifier);
        auto* window = form->findChild<QDialog*>(QStringLiteral("SettingsWindow"));
        ASSERT_NE(window, nullptr);
        const auto question = AnswerNextQuestion(form.get(), QMessageBox::No);
        window->findChild<QRadioButton*>(QStringLiteral("HistorySession"))->click();
        window->close();
        ClickButtons("C 4 + 4 =");
        OpenHistory();
        // The two records of earlier runs leave the list, while 1+2, made before the switch, stays
        // beside 4+4, made after it.
        EXPECT_EQ(Lines(), QStringList({"1+2 = 3", "4+4 = 8"}));
        // Two old records and 1+2; 4+4 came after the switch and isn't appended.
        EXPECT_EQ(ReadHistory().count('\n'), 3) << "the file keeps what it had";
        form.reset();
        QFile::remove(Path());
    }
}

TEST_F(HistorySettingsTest, NoHistoryOnTheCommandLineStillOverridesAlways) {
    WriteHistory(kTwoRecords);
    // The settings say to save, but the form isn't given the file's path. The records at Path()
    // must be neither listed nor added to.
    Open(Settings{}, QString());
    ClickButtons("1 + 2 =");
    OpenHistory();
    EXPECT_EQ(Lines(), QStringList{"1+2 = 3"});
    EXPECT_EQ(ReadHistory(), kTwoRecords);
}

TEST_F(HistorySettingsTest, OlderRecordsBeyondTheBoundGoAtTheNextRewriteAndNotBefore) {
    const QByteArray five = FiveRecords();
    WriteHistory(five);
    Open(WithHistory(HistoryMode::kAlways, 2), Path());
    OpenHistory();
    // Only the newest two are listed; the file keeps the rest until the
    // next rewrite, and the window says so.
    EXPECT_EQ(Lines(), QStringList({"4+0 = 4", "5+0 = 5"}));
    // Two records listed and three older ones still in the file, five in all.
    EXPECT_TRUE(Notice().contains(HistoryBeyondBoundText(2, 3))) << Notice().toStdString();
    ClickButtons("6 + 0 =");
    EXPECT_EQ(ReadHistory().count('\n'), 6) << "an append is no rewrite";
    EXPECT_EQ(Lines(), QStringList({"5+0 = 5", "6+0 = 6"}));
    // Six records in the file now, so four are beyond the bound. 4+0 left the list without leaving
    // the file.
    EXPECT_TRUE(Notice().contains(HistoryBeyondBoundText(2, 4))) << Notice().toStdString();
    // Deleting the newest: of the rest, the two newest stay.
    List()->setCurrentIndex(List()->model()->index(1, 0));
    // Row 1 is 6+0. Deleting it rewrites the file: of the remaining 1+0 to 5+0 only 4+0 and 5+0
    // are kept, so 4+0 comes back into the list while 1+0 to 3+0 are gone for good.
    QTest::keyClick(List(), Qt::Key_Delete);
    EXPECT_EQ(Lines(), QStringList({"4+0 = 4", "5+0 = 5"}));
    const QList<QByteArray> lines = ReadHistory().split('\n');
    // Two records, and the empty piece that split() gives after the last newline.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].contains("\t4+0\t"));
    EXPECT_TRUE(lines[1].contains("\t5+0\t"));
    EXPECT_EQ(Notice(), "");
}

TEST_F(HistorySettingsTest, UnderTheBoundTheListedRowsAreTheOnesRecalledAndCopied) {
    const QByteArray five = FiveRecords();
    WriteHistory(five);
    Open(WithHistory(HistoryMode::kAlways, 2), Path());
    OpenHistory();
    ASSERT_EQ(Lines(), QStringList({"4+0 = 4", "5+0 = 5"}));
    // Row 0 of the list is the fourth record of the file. Taking the row as an index into the file
    // would recall 1+0 instead of 4+0.
    List()->setCurrentIndex(List()->model()->index(0, 0));
    QTest::keyClick(List(), Qt::Key_Return);
    EXPECT_EQ(Text("InputSec"), "4+0");
    QTest::keyClick(List(), Qt::Key_A, Qt::ControlModifier);
    // Emptied so that text left from before can't pass for the copy.
    QApplication::clipboard()->clear();
    QTest::keyClick(List(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "4+0 = 4\n5+0 = 5");
    // An export takes the listed records too.
    const QString target = dir.filePath(QStringLiteral("匯出.txt"));
    ExportThroughTheDialog(target);
    QFile exported(target);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = five.split('\n');
    // Pieces 3 and 4 of the split are the whole lines of 4+0 and 5+0. split() took their newlines
    // away, so they are added back.
    EXPECT_EQ(exported.readAll(), ExportHeaderLine().toUtf8() + lines[3] + '\n' + lines[4] + '\n');
    // Ctrl+Up walks the records listed, and no further.
    QApplication::setActiveWindow(form.get());
    // The third press stays at 4+0, the oldest listed, although 3+0 is still in the file.
    for (const char* recalled : {"5+0", "4+0", "4+0"}) {
        QTest::keyClick(Find<QWidget>("InputSec"), Qt::Key_Up, Qt::ControlModifier);
        EXPECT_EQ(Text("InputSec"), recalled);
    }
    // A new bound lists at once what it keeps; none lists every record.
    Settings three = WithHistory(HistoryMode::kAlways, 3);
    // Applied while the history window is open. 3+0 can return because nothing has rewritten the
    // file since the start.
    form->findChild<UserSettings*>()->Change(three);
    EXPECT_EQ(Lines(), QStringList({"3+0 = 3", "4+0 = 4", "5+0 = 5"}));
    form->findChild<UserSettings*>()->Change(Settings{});
    EXPECT_EQ(Lines().size(), 5);
    EXPECT_EQ(Notice(), "");
    // Neither recalling, copying and exporting nor changing the bound has rewritten the file.
    EXPECT_EQ(ReadHistory(), five);
}

TEST_F(HistorySettingsTest, ExportWritesTheListedRecordsWithAHeader) {
    WriteHistory(kTwoRecords);
    Open(Settings{}, Path());
    ClickButtons("1 . 5 * 2 =");
    OpenHistory();
    const QString target = dir.filePath(QStringLiteral("匯出.txt"));
    // On the list's menu, and through its Ctrl+S and the file dialog.
    QStringList menu;
    // The menu's items are looked for among the list's own actions.
    for (const QAction* action : List()->actions()) menu << action->text();
    EXPECT_TRUE(menu.contains(ExportHistoryActionText())) << menu.join(' ').toStdString();
    ExportThroughTheDialog(target);
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray exported = file.readAll();
    // Spelled out instead of taken from ExportHeaderLine(), so a change to the names or order of
    // the columns fails here.
    const QByteArray header = "時間\t算式\t後序表示法\t類別\t運算值或錯誤訊息\n";
    ASSERT_TRUE(exported.startsWith(header + kTwoRecords)) << exported.toStdString();
    // What follows the header and the two saved records, which must be the one calculation of this
    // run. Its time isn't known, so only its end and its single newline are checked.
    const QByteArray last = exported.mid(header.size() + qstrlen(kTwoRecords));
    EXPECT_TRUE(last.endsWith("\t1.5*2\t1.5,2,*,\t=\t3\n")) << last.toStdString();
    EXPECT_EQ(last.count('\n'), 1);
}

TEST_F(HistorySettingsTest, AnExportThatCannotBeWrittenSaysSoAndLeavesNothing) {
    WriteHistory(kTwoRecords);
    history::HistoryStore store(Path().toStdString());
    // Reads the file into the store, which is used here directly, without a calculator.
    store.Refresh();
    ASSERT_EQ(store.size(), 2u);
    const QString nowhere = dir.filePath(QStringLiteral("no/such/folder/out.txt"));
    // ExportHistory() returns the text of what went wrong, or an empty string on success.
    EXPECT_NE(ExportHistory(store, nowhere), "");
    EXPECT_FALSE(QFileInfo::exists(nowhere));
}

// Many records, enough to pass a small size limit while still in the save
// file's buffer.
QByteArray ManyRecords(int count) {
    QByteArray lines;
    for (int i = 0; i < count; ++i) {
        // The first arg() fills every %1 and the second the %2, so record 0 is "0+1 = 1" and
        // record 149 is "149+1 = 150".
        lines += QStringLiteral("2026-12-22T18:50:02+08:00\t%1+1\t%1,1,+,\t=\t%2\n")
                     .arg(i)
                     .arg(i + 1)
                     .toUtf8();
    }
    return lines;
}

#if defined(Q_OS_UNIX)
// QSaveFile reports success once the last of the file failed to reach the
// disk; the export flushes and checks first.
TEST_F(HistorySettingsTest, AnExportOntoAFullDiskSaysSoAndLeavesTheTargetAsItWas) {
    // About 6.7 KB, well over the 1024 bytes allowed below.
    WriteHistory(ManyRecords(150));
    history::HistoryStore store(Path().toStdString());
    store.Refresh();
    ASSERT_EQ(store.size(), 150u);
    struct Case {
        int line;
        const char* name;
        const char* before;  // null: no such file yet
    };
    const Case cases[] = {
        {__LINE__, "existing.txt", "kept\n"},
        {__LINE__, "new.txt", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const QString target = dir.filePath(QString::fromUtf8(c.name));
        // The row with a null `before` creates nothing, so the export has to start a new file.
        if (c.before != nullptr) {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.before);
        }
        // The limit is set in a child process, since it holds for the whole process and, once its
        // hard value is lowered, can't normally be raised again. SIGXFSZ is ignored there because
        // by default it ends the process; ignored, the write fails with EFBIG. An empty string
        // from the child means the export gave that reason.
        EXPECT_EQ(testing_child::InChild([&] {
                      ::signal(SIGXFSZ, SIG_IGN);
                      const rlimit limit{1024, 1024};
                      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("no limit");
                      const QString why = ExportHistory(store, target);
                      return why.contains(QString::fromLocal8Bit(std::strerror(EFBIG)))
                                 ? std::string()
                                 : "said \"" + why.toStdString() + "\"";
                  }),
                  "");
        QFile file(target);
        // An existing target keeps its old contents, and a new one must not be left behind half
        // written.
        if (c.before != nullptr) {
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), c.before);
        } else {
            EXPECT_FALSE(file.exists());
        }
    }
}
#endif

TEST_F(HistorySettingsTest, ALongExportReportsItsProgressToTheEnd) {
    WriteHistory(ManyRecords(10000));
    history::HistoryStore store(Path().toStdString());
    store.Refresh();
    ASSERT_EQ(store.size(), 10000u);
    std::vector<std::pair<std::size_t, std::size_t>> reports;
    EXPECT_EQ(ExportHistory(
                  store, dir.filePath(QStringLiteral("out.txt")), 0,
                  [&](std::size_t done, std::size_t total) { reports.emplace_back(done, total); }),
              "");
    // The first report has to come before any record is done and the last when all 10000 are, so a
    // third shows progress in between.
    ASSERT_GE(reports.size(), 3u) << "more than a start and an end";
    EXPECT_EQ(reports.front().first, 0u);
    EXPECT_EQ(reports.back(), std::make_pair(std::size_t{10000}, std::size_t{10000}));
    for (std::size_t i = 1; i < reports.size(); ++i) {
        // Strictly rising, so the end isn't reported twice, and the total stays the same
        // throughout.
        EXPECT_LT(reports[i - 1].first, reports[i].first);
        EXPECT_EQ(reports[i].second, 10000u);
    }
}

// The export would replace the history with a file it cannot read, and a
// name the file system refuses left Qt's dialog open without a word.
TEST_F(HistorySettingsTest, TheExportRefusesTheHistoryFileAndANameTooLongWithABox) {
    WriteHistory(kTwoRecords);
    Open(Settings{}, Path());
    OpenHistory();
    const QString link = dir.filePath(QStringLiteral("link.txt"));
    const QString hardLink = dir.filePath(QStringLiteral("hard.txt"));
#if defined(Q_OS_UNIX)
    // (On Windows QFile::link makes a shortcut, a file of its own.)
    ASSERT_TRUE(QFile::link(Path(), link));
    // A hard link is the same file under a second name, with no link to resolve, so comparing
    // resolved paths wouldn't recognise it.
    ASSERT_EQ(
        ::link(QFile::encodeName(Path()).constData(), QFile::encodeName(hardLink).constData()), 0);
#endif
    // 304 characters with the extension, beyond the 255 that common file systems allow for one
    // name.
    const QString longName = QString(300, QLatin1Char('x')) + QStringLiteral(".txt");
    struct Case {
        int line;
        QString target;
        QString said;
    };
    // The second row reaches the history file through "..", and the box is expected to name the
    // path without that detour.
    const Case cases[] = {
        {__LINE__, Path(), ExportOntoHistoryText(Path())},
        {__LINE__, dir.filePath(QStringLiteral("history/../history/history.txt")),
         ExportOntoHistoryText(dir.filePath(QStringLiteral("history/history.txt")))},
#if defined(Q_OS_UNIX)
        {__LINE__, link, ExportOntoHistoryText(link)},
        {__LINE__, hardLink, ExportOntoHistoryText(hardLink)},
#endif
        {__LINE__, dir.filePath(longName), ExportNameTooLongText(longName)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The dialog is given the name once; the box is read and closed; the
        // dialog, still open, is then cancelled.
        QString said;
        bool chosen = false;
        QTimer answer;
        // Repeats, as one export needs several steps: the first tick types the name, a later one
        // reads and closes the box, and the next finds the dialog again and cancels it. It fires
        // inside the event loops of the dialog and the box while keyClick() below is still
        // waiting.
        QObject::connect(&answer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                said = box->text();
                box->accept();
            } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                // The name has been given already, so the dialog is back after the refusal;
                // rejecting it lets keyClick() return.
                if (chosen) {
                    dialog->reject();
                    return;
                }
                chosen = true;
                // Typed, as a user would: an existing file selected shows late.
                dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(c.target);
                // Queued, so it runs after this handler has returned. The box it brings up waits
                // in an event loop of its own, and called directly that would keep this timer's
                // handler busy with nothing left to close the box.
                QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            }
        });
        answer.start(10);
        // The dialog and box of the row before took the activation, and Ctrl+S must reach the
        // list.
        History()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(History()));
        List()->setFocus();
        QTest::keyClick(List(), Qt::Key_S, Qt::ControlModifier);
        answer.stop();
        // Tells a dialog that never opened from one that took the name without showing a box.
        EXPECT_TRUE(chosen);
        EXPECT_EQ(said.toStdString(), c.said.toStdString());
        EXPECT_EQ(ReadHistory(), kTwoRecords);
    }
}

}  // namespace
