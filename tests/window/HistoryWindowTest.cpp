/*
 * Drives the calculator's form with simulated clicks, keys and pastes, and checks the history it
 * keeps from three sides: the file on disk, the rows of the list's model, and what a screen reader
 * is told. The fixture gives a test its own temporary directory and a form that saves its history
 * there, so records made in one test do not reach the next. A typical test makes records by
 * pressing = or by writing the file itself, opens the window with Ctrl+H, then selects rows and
 * sends keys to the list. The order matters: the list does not exist before the window is first
 * opened, and a window has to be active before its keys and focus can be relied on.
 */
#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QScrollBar>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "FormFixture.h"
#include "history/HistoryStore.h"
#include "history/RecordFormat.h"
#include "window/HistoryModel.h"

namespace {

// A calculator whose history file is this test's own.
class HistoryTest : public FormTest {
protected:
    void SetUp() override { OpenWindowWithHistory(HistoryPath()); }

    // Runs once from SetUp, and again in tests that want another history path or a path in another
    // state. The new form is built before the assignment destroys the old one, so for a moment
    // both exist. A failed ASSERT here leaves this helper, not the test that called it.
    void OpenWindowWithHistory(const std::string& path) {
        form = std::make_unique<TForm1>(nullptr, path);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    std::string HistoryPath() const {
        return dir.filePath(QStringLiteral("history.txt")).toStdString();
    }

    // A file that cannot be opened gives an empty list, just as an empty file does, so a test that
    // must tell the two apart checks for the file itself.
    QStringList FileLines() const {
        QFile file(QString::fromStdString(HistoryPath()));
        if (!file.open(QIODevice::ReadOnly)) return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        // The newline that ends the last record leaves an empty string after the split; without
        // this the count would be one too high.
        lines.removeAll(QString());
        return lines;
    }

    // A trailing = in the text calculates, as a pressed one does: pasting 2*3= leaves a record.
    // The clipboard's earlier content is lost.
    void Paste(const char* text) const {
        QApplication::clipboard()->setText(QString::fromUtf8(text));
        SendKey(Find<QWidget>("InputSec"), Qt::Key_V, Qt::ControlModifier);
    }

    QWidget* HistoryWindow() const {
        return form->findChild<QWidget*>(QStringLiteral("HistoryWindow"));
    }
    // Null until the history window has been opened for the first time, so helpers that go through
    // the list need OpenHistory before them. It is looked up afresh on each call and so follows a
    // replaced form.
    QListView* List() const { return form->findChild<QListView*>(QStringLiteral("HistoryList")); }
    QString NoticeText() const {
        return HistoryWindow()->findChild<QLabel*>(QStringLiteral("HistoryNotice"))->text();
    }

    // Ctrl+H as the keyboard sends it, shortcuts and all, to `focus`.
    static void CtrlH(QWidget* focus) { QTest::keyClick(focus, Qt::Key_H, Qt::ControlModifier); }

    void OpenHistory() const {
        // Keys reach the window that is active, as they do for the user.
        form->activateWindow();
        WaitUntilActive(form.get());
        CtrlH(Find<QWidget>("InputSec"));
        // Checked before the wait below, which needs a window that has been built. As in the other
        // helpers, a failure returns from here and the calling test still runs on.
        ASSERT_NE(List(), nullptr);
        WaitUntilActive(HistoryWindow());
    }

    // Activation comes later than the show, and a window counts as active
    // to Qt's own wait while its parent is.
    static void WaitUntilActive(QWidget* window) {
        ASSERT_TRUE(QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }));
    }

    // Reads the display text through the model, so it covers the rows counted at this moment; with
    // a long file that may be fewer than the file holds.
    QStringList Lines() const {
        QStringList lines;
        for (int row = 0; row < List()->model()->rowCount(); ++row) {
            lines << List()->model()->index(row, 0).data().toString();
        }
        return lines;
    }

    // Replaces the selection with these rows and makes the first one current. The list must not be
    // empty, as its first element is read. Select({0, 2}) leaves rows 0 and 2 selected and row 0
    // current.
    void Select(std::initializer_list<int> rows) const {
        List()->clearSelection();
        for (const int row : rows) {
            List()->selectionModel()->select(List()->model()->index(row, 0),
                                             QItemSelectionModel::Select);
        }
        // NoUpdate moves the current row without touching the selection; a plain setCurrentIndex
        // on the view would reduce several selected rows to one.
        List()->selectionModel()->setCurrentIndex(List()->model()->index(*rows.begin(), 0),
                                                  QItemSelectionModel::NoUpdate);
    }

    // Goes straight to the list, whichever widget has the focus.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
        QTest::keyClick(List(), static_cast<Qt::Key>(key), modifiers);
    }

    // A file of `records` lines "i = i", long enough to be indexed in the
    // background past some thousands.
    void WriteNumbered(int records) const {
        // Built in memory and written in one go, since some tests ask for 200,000 records. The
        // form is already running by then, so the window has to find these lines when it opens.
        // For i = 5 the entry is 5, its token list is 5 with a comma, and the row reads "5 = 5".
        std::string bytes;
        for (int i = 0; i < records; ++i) {
            const std::string n = std::to_string(i);
            bytes += history::FormatLine({"2026-12-22T18:50:02+08:00", n, n + ",", false, n});
        }
        QFile file(QString::fromStdString(HistoryPath()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }

    // Removed with its contents when the fixture is destroyed.
    QTemporaryDir dir;
};

TEST_F(HistoryTest, EveryEqualsThatCalculatesIsRecordedOnDiskAndListed) {
    ClickButtons("1 + 2 =");
    EXPECT_EQ(FileLines().size(), 1) << "on disk before the window ever opened";
    // The entry goes on from the last one, so this = meets 1+2+ with nothing after the plus.
    ClickButtons("+ =");
    EXPECT_EQ(FileLines().size(), 1) << "an incomplete = adds nothing";
    ClickButtons("C 1 / 0");
    // Armed before the = that raises the box, because box->shown is checked straight after the
    // click.
    const auto box = CloseNextBox(form.get());
    ClickButtons("=");
    ASSERT_TRUE(box->shown);
    ClickButtons("C");
    Paste("2*3=");
    EXPECT_EQ(HistoryWindow()->findChild<QListView*>(), nullptr) << "no widgets before it opens";

    OpenHistory();
    EXPECT_EQ(HistoryWindow()->windowTitle(), QStringLiteral("歷史紀錄"));
    EXPECT_EQ(Lines(),
              (QStringList{"1+2 = 3", "1/0 = Floating point division by zero.", "2*3 = 6"}));
    EXPECT_EQ(List()->currentIndex().row(), 2) << "the newest is selected";
    // The tooltip carries the entry's tokens in postfix order: 1+2 is kept as 1,2,+, with a comma
    // after each token.
    EXPECT_TRUE(List()->model()->index(0, 0).data(Qt::ToolTipRole).toString().contains("1,2,+,"));
    const QStringList file = FileLines();
    ASSERT_EQ(file.size(), 3);
    // Fields are parted by tabs. A failed calculation has ! where a good one has =, and the error
    // message where the result would stand.
    EXPECT_TRUE(file[1].endsWith("\t1/0\t1,0,/,\t!\tFloating point division by zero."))
        << file[1].toStdString();

    // The window stays open while the calculator is used. The entry continues from 2*3, so the new
    // row is the whole of 2*3+1 and not just the part added.
    ClickButtons("+ 1 =");
    EXPECT_EQ(Lines().size(), 4) << "it updates as = is pressed";
    EXPECT_EQ(Lines().last(), "2*3+1 = 7");
}

TEST_F(HistoryTest, CtrlHFromAnywhereOpensCtrlHAndEscapeCloseAndItComesBackWhereItWas) {
    // Room on the right of the calculator on the small offscreen screen.
    form->move(0, 100);
    for (const char* focus : {"InputSec", "N7", "NCaculate", "LOutput"}) {
        SCOPED_TRACE(focus);
        form->activateWindow();
        WaitUntilActive(form.get());
        // The key is sent to the widget that has the focus, so the four passes show that the
        // shortcut does not depend on where in the calculator the user is.
        Find<QWidget>(focus)->setFocus();
        CtrlH(Find<QWidget>(focus));
        ASSERT_NE(HistoryWindow(), nullptr);
        ASSERT_TRUE(HistoryWindow()->isVisible());
        WaitUntilActive(HistoryWindow());
        EXPECT_EQ(QApplication::focusWidget(), List());
        CtrlH(List());
        EXPECT_FALSE(HistoryWindow()->isVisible()) << "Ctrl+H closes";
    }
    OpenHistory();
    form->activateWindow();
    WaitUntilActive(form.get());
    // The window is open here but the calculator is active, so the same key that closed the window
    // from its list must now raise it.
    CtrlH(Find<QWidget>("N7"));
    WaitUntilActive(HistoryWindow());
    EXPECT_TRUE(HistoryWindow()->isVisible()) << "in the calculator, Ctrl+H brings it forward";
    EXPECT_GT(HistoryWindow()->x(), form->frameGeometry().right())
        << "placed beside the calculator";
    EXPECT_FALSE(HistoryWindow()->isModal());
    HistoryWindow()->move(500, 420);
    // Read back instead of taken as 500, 420, so the comparison below holds even if the platform
    // adjusted the move.
    const QPoint moved = HistoryWindow()->pos();
    Key(Qt::Key_Escape);
    EXPECT_FALSE(HistoryWindow()->isVisible()) << "Escape closes";
    OpenHistory();
    EXPECT_EQ(HistoryWindow()->pos(), moved);
}

TEST_F(HistoryTest, RecallTypesTheEntryFromTheStartCountersAndAll) {
    ClickButtons("( 1 + 2 ) * 3 . 5 =");
    ClickButtons("C 7 =");
    OpenHistory();
    Select({0});
    Key(Qt::Key_Return);
    EXPECT_EQ(Text("InputSec"), "(1+2)*3.5");
    // After the recall the number 3.5 already has its point and both parentheses are matched, so
    // the point and the ) must be refused. Had the text been set without its counters, they would
    // have been accepted. The = then gives (1+2)*3.5 = 10.5.
    ClickButtons(". ) =");
    EXPECT_EQ(Text("InputSec"), "(1+2)*3.5") << "the point and the parentheses were counted";
    EXPECT_EQ(Text("ResultOutput"), Shown("10.5"));

    HistoryWindow()->activateWindow();
    WaitUntilActive(HistoryWindow());
    const QPoint second = List()->visualRect(List()->model()->index(1, 0)).center();
    // An item view gets its mouse events on the viewport, and visualRect is given in the
    // viewport's coordinates, so both clicks are sent there.
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, second);
    QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(Text("InputSec"), "7") << "a double click recalls too";
}

TEST_F(HistoryTest, InsertResultGoesInAsAPasteOrNotAtAll) {
    ClickButtons("2 * 3 =");
    ClickButtons("C 1 0 ^ 1 5 =");
    ClickButtons("C - 5 =");
    OpenHistory();
    struct Case {
        int line;
        const char* entry;
        int row;
        const char* after;
        const char* refusal;
    };
    // Row 0 holds the result 6, row 1 the result of 10^15, which is shown with an E, and row 2 the
    // result -5. A refusal names the character that could not go in and leaves the entry
    // untouched: 1+ stays 1+, and does not keep the digits that come before the E.
    const Case cases[] = {
        {__LINE__, "1 +", 0, "1+6", nullptr},
        {__LINE__, "C", 0, "6", nullptr},
        {__LINE__, "1 +", 1, "1+", "「E」"},
        {__LINE__, "3 *", 2, "3*", "「-」"},
        {__LINE__, "2 * (", 0, "2*(6", nullptr},
        // As typed: after a digit the result's sign is a minus.
        {__LINE__, "3", 2, "3-5", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The second case's entry is itself C, so it clears twice and the inserted 6 stands alone.
        ClickButtons("C " + std::string(c.entry));
        // A closed box hands the focus back to the calculator.
        HistoryWindow()->activateWindow();
        WaitUntilActive(HistoryWindow());
        Select({c.row});
        // Armed only when a box is due: a look armed in vain would take
        // the next case's box.
        const auto box = c.refusal ? CloseNextBox(form.get()) : std::make_shared<SeenBox>();
        Key(Qt::Key_Insert);
        EXPECT_EQ(Text("InputSec"), c.after);
        if (c.refusal) {
            EXPECT_TRUE(box->shown);
            EXPECT_TRUE(box->text.contains(QString::fromUtf8(c.refusal)))
                << box->text.toStdString();
            EXPECT_EQ(box->icon, QMessageBox::Warning);
        }
    }
}

TEST_F(HistoryTest, CopyPutsTheSelectedLinesOnTheClipboard) {
    ClickButtons("1 + 1 = C 2 + 2 = C 3 + 3 =");
    OpenHistory();
    // Row 1 is left out on purpose: the copy must join separate rows with a newline, skip the one
    // between them and add no newline at the end.
    Select({0, 2});
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "1+1 = 2\n3+3 = 6");
}

TEST_F(HistoryTest, DeleteRemovesTheSelectedAndClearAllAsksFirst) {
    ClickButtons("1 + 1 = C 2 + 2 = C 3 + 3 =");
    OpenHistory();
    Select({0, 1});
    Key(Qt::Key_Delete);
    EXPECT_EQ(Lines(), QStringList{"3+3 = 6"});
    ASSERT_EQ(FileLines().size(), 1);
    EXPECT_TRUE(FileLines()[0].contains("\t3+3\t"));

    // Makes a second record, so the question has a count of 2 to name.
    ClickButtons("4 =");
    const auto declined = AnswerNextQuestion(form.get(), QMessageBox::No);
    QTest::mouseClick(HistoryWindow()->findChild<QPushButton*>(QStringLiteral("ClearButton")),
                      Qt::LeftButton);
    EXPECT_TRUE(declined->contains("2")) << declined->toStdString();
    EXPECT_EQ(Lines().size(), 2) << "declined: nothing goes";
    // Armed anew, as the first answer was used up by the declined question.
    AnswerNextQuestion(form.get(), QMessageBox::Yes);
    QTest::mouseClick(HistoryWindow()->findChild<QPushButton*>(QStringLiteral("ClearButton")),
                      Qt::LeftButton);
    EXPECT_EQ(Lines(), QStringList());
    EXPECT_EQ(FileLines(), QStringList());
    // Clearing empties the file but does not remove it; the empty FileLines above would look the
    // same for a missing file.
    EXPECT_TRUE(QFile::exists(QString::fromStdString(HistoryPath())));
}

TEST_F(HistoryTest, KeyboardOnlyWithAScreenReaderNameOnEveryControl) {
    ClickButtons("1 + 1 = C 2 + 2 =");
    OpenHistory();
    Key(Qt::Key_Up);
    EXPECT_EQ(List()->currentIndex().row(), 0) << "arrows select";
    QStringList reached;
    QWidget* focus = List();
    // Six stops, the list and five buttons. A stop is noted before Tab leaves it, so after the
    // sixth Tab the focus should be on the list again, which is checked after the loop.
    for (int i = 0; i < 6; ++i) {
        EXPECT_FALSE(focus->accessibleName().isEmpty()) << focus->objectName().toStdString();
        reached << focus->objectName();
        QTest::keyClick(focus, Qt::Key_Tab);
        focus = QApplication::focusWidget();
    }
    EXPECT_EQ(reached, (QStringList{"HistoryList", "RecallButton", "InsertButton", "CopyButton",
                                    "DeleteButton", "ClearButton"}));
    EXPECT_EQ(focus, List()) << "and round again";
}

TEST_F(HistoryTest, ReadsInTheCalculatorsFontAndItsRowsAsAScreenReaderSaysThem) {
    ClickButtons("6 * 7 =");
    OpenHistory();
    EXPECT_EQ(List()->font(), Find("InputSec")->font()) << "one program's windows, one font";
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(List());
    ASSERT_NE(list, nullptr);
    QAccessibleInterface* row = nullptr;
    // Looked up by role because a list's accessible children need not all be rows.
    for (int i = 0; i < list->childCount() && row == nullptr; ++i) {
        if (list->child(i)->role() == QAccessible::ListItem) row = list->child(i);
    }
    ASSERT_NE(row, nullptr);
    // The name is the row's text followed by its position and the number of rows, counted from 1;
    // the tokens go into the description instead.
    EXPECT_EQ(row->text(QAccessible::Name), QStringLiteral("6*7 = 42，第 1 筆，共 1 筆"));
    EXPECT_TRUE(row->text(QAccessible::Description).contains(QStringLiteral("6,7,*,")))
        << row->text(QAccessible::Description).toStdString();
}

TEST_F(HistoryTest, TheFieldsMenusOpenIt) {
    for (const char* field : {"InputSec", "States", "LOutput", "ResultOutput"}) {
        SCOPED_TRACE(field);
        // No window exists on the first pass. On later ones it is closed first, so that being
        // visible shows this field's menu opened it and not the one before.
        if (HistoryWindow() != nullptr) HistoryWindow()->close();
        ASSERT_TRUE(ChooseFromMenu(field, QStringLiteral("歷史紀錄…")));
        EXPECT_TRUE(HistoryWindow()->isVisible());
    }
}

TEST_F(HistoryTest, WithoutAFileOnlyThisSessionIsListed) {
    OpenWindowWithHistory("");
    ClickButtons("1 + 2 =");
    OpenHistory();
    EXPECT_EQ(Lines(), QStringList{"1+2 = 3"});
    EXPECT_TRUE(NoticeText().contains("--no-history"));
    // Covers the form from SetUp too: it was given a path in this directory, and starting it
    // without a calculation must not create the file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

TEST_F(HistoryTest, AHistoryThatCannotBeSavedSaysWhyOnceInItsOwnWindow) {
    // A folder standing at the history's path makes opening it for writing fail, whatever the
    // user's rights. It has to be there before the new form is made.
    QDir().mkpath(QString::fromStdString(HistoryPath()));
    OpenWindowWithHistory(HistoryPath());
    ClickButtons("1 + 2 = C 3 =");
    EXPECT_EQ(Text("ResultOutput"), "3") << "the calculator goes on";
    EXPECT_EQ(Text("States"), "") << "its status field is not used for this";
    OpenHistory();
    EXPECT_EQ(Lines(), (QStringList{"1+2 = 3", "3 = 3"}));
    const QString notice = NoticeText();
    // Two records failed to be saved, yet the reason stands there once.
    EXPECT_EQ(notice.count(QStringLiteral("無法儲存")), 1) << notice.toStdString();
    // The system's reason, in the language it speaks.
#ifdef Q_OS_WIN
    // Windows refuses to open a folder for writing as a denied access.
    const QString reason = QStringLiteral("Access denied");
#else
    // Asked of the C library instead of spelled out, since the wording differs between systems and
    // locales.
    const QString reason = QString::fromLocal8Bit(std::strerror(EISDIR));
#endif
    EXPECT_TRUE(notice.contains(reason)) << notice.toStdString();
}

TEST_F(HistoryTest, ARowShowsWhatFitsAndNamesForeignCharactersByTheirCode) {
    const std::string longEntry(2'000'000, '1');
    QFile file(QString::fromStdString(HistoryPath()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        history::FormatLine({"2026-12-22T18:50:02+08:00", "\u202e6+6", "6,6,+,", false, "12"})
            .c_str());
    file.write(
        history::FormatLine({"2026-12-22T18:50:03+08:00", longEntry, longEntry + ",", false, "1"})
            .c_str());
    file.close();
    OpenHistory();
    const QStringList lines = Lines();
    ASSERT_EQ(lines.size(), 2);
    // U+202E is the right-to-left override, which would turn the text after it round on screen.
    // Its code is written in its place, directly followed by the entry 6+6.
    EXPECT_EQ(lines[0], "U+202E6+6 = 12") << "never turned round";
    EXPECT_LT(lines[1].size(), 1000) << "only what a row can show";
    EXPECT_TRUE(lines[1].startsWith("1111")) << lines[1].left(40).toStdString();
    // The cut falls in the entry, not at the end of the row, so the result can still be read.
    EXPECT_TRUE(lines[1].endsWith(QString::fromUtf8("… = 1"))) << lines[1].right(40).toStdString();
    const QString tip = List()->model()->index(1, 0).data(Qt::ToolTipRole).toString();
    EXPECT_LT(tip.size(), 1000) << "the tooltip too";
    EXPECT_TRUE(tip.contains("2026-12-22T18:50:03+08:00"));

    Select({1});
    Key(Qt::Key_C, Qt::ControlModifier);
    // The four more characters are " = 1", which makes 2,000,004. The copy therefore cannot be
    // taken from the shortened text the row displays.
    EXPECT_EQ(QApplication::clipboard()->text().size(), longEntry.size() + 4)
        << "a copy takes the whole record";
}

TEST_F(HistoryTest, ADeleteAfterAnotherCalculatorRewroteTheFileDeletesNothingAndSaysSo) {
    ClickButtons("1 = C 2 = C 3 =");
    OpenHistory();
    {
        // A second store on the same path plays the other calculator. It reads the file before
        // removing the first record, and is gone before the window is used again.
        history::HistoryStore other(HistoryPath());
        other.Refresh();
        ASSERT_EQ(other.Remove({{0, 0}}), history::HistoryStore::Removal::kRemoved);
    }
    const QStringList before = FileLines();
    // The window still lists 1, 2, 3 while the file holds 2, 3. Row 1 shows "2 = 2", but the
    // file's second line is now the record of 3, so deleting by position would take the wrong one.
    Select({1});
    Key(Qt::Key_Delete);
    EXPECT_EQ(FileLines(), before) << "the row may name another line now: nothing goes";
    EXPECT_EQ(Lines(), (QStringList{"2 = 2", "3 = 3"})) << "listed again";
    EXPECT_TRUE(NoticeText().contains(QStringLiteral("另一個程式")));
    // In the fresh listing row 1 is "3 = 3", so what remains is the record of 2.
    Select({1});
    Key(Qt::Key_Delete);
    EXPECT_EQ(Lines(), QStringList{"2 = 2"}) << "a fresh listing deletes again";
    ASSERT_EQ(FileLines().size(), 1);
    EXPECT_TRUE(FileLines()[0].contains("\t2\t"));
}

// An editor that saves in place keeps the file's inode: the offsets listed
// then name other lines, here of the same length.
TEST_F(HistoryTest, ADeleteAfterAnotherProgramRewroteTheFileInPlaceDeletesNothingAndListsAgain) {
    ClickButtons("1 + 1 = C 2 + 1 = C 3 + 1 =");
    OpenHistory();
    ASSERT_EQ(Lines(), (QStringList{"1+1 = 2", "2+1 = 3", "3+1 = 4"}));
    QStringList lines = FileLines();
    ASSERT_EQ(lines.size(), 3);
    // The first line goes, and one of the same length comes at the end.
    QString added = lines[2];
    // Entry, tokens and result change together, 3+1 = 4 becoming 4+1 = 5, so the line stays a
    // proper record and keeps its length. The assertion below catches a replacement that matched
    // nothing.
    added.replace(QStringLiteral("\t3+1\t3,1,+,"), QStringLiteral("\t4+1\t4,1,+,"))
        .replace(QStringLiteral("\t=\t4"), QStringLiteral("\t=\t5"));
    ASSERT_NE(added, lines[2]);
    const QStringList edited{lines[1], lines[2], added};
    {
        QFile file(QString::fromStdString(HistoryPath()));
        // ReadWrite does not truncate or replace the file. The new text is as long as the old one
        // and covers it fully, so neither the file's size nor the places where lines begin give
        // the change away.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.write((edited.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    }
    Select({2});
    Key(Qt::Key_Delete);
    EXPECT_EQ(FileLines(), edited) << "the row showing 3+1 names the line 4+1 now: nothing goes";
    EXPECT_EQ(Lines(), (QStringList{"2+1 = 3", "3+1 = 4", "4+1 = 5"})) << "listed again";
    EXPECT_TRUE(NoticeText().contains(QStringLiteral("另一個程式")));
    // Row 1 is 3+1 in the fresh listing, so the first and third edited lines are left.
    Select({1});
    Key(Qt::Key_Delete);
    EXPECT_EQ(Lines(), (QStringList{"2+1 = 3", "4+1 = 5"})) << "a fresh listing deletes again";
    EXPECT_EQ(FileLines(), (QStringList{edited[0], edited[2]}));
}

// A character typed in the list moves to the next row starting with it, as
// in any list, but a long history is not read whole for it: a search looks
// so far and no further, and a key in a million rows costs what one in ten
// thousand does.
TEST_F(HistoryTest, TypeAheadInALongHistoryLooksOnlySoFar) {
    constexpr int kLooked = HistoryModel::kTypeAheadRows;
    // The last row is kLooked + 49. That is out of reach for a search from row 0, but only kLooked
    // - 51 rows away from row 100.
    const int records = kLooked + 50;
    std::string bytes;
    for (int row = 0; row < records; ++row) {
        // One 7 at row 20, one 8 in the last row and 1 everywhere else, so a jump can have just
        // one target.
        const char* entry = row == 20 ? "7" : row == records - 1 ? "8" : "1";
        bytes += history::FormatLine(
            {"2026-12-22T18:50:02+08:00", entry, std::string(entry) + ",", false, entry});
    }
    {
        // The inner block closes the file, and so flushes it, before the window reads it.
        QFile file(QString::fromStdString(HistoryPath()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    OpenHistory();
    // Rows may still be arriving after the window opens, and the cases need the last one to be
    // there.
    ASSERT_TRUE(QTest::qWaitFor([&] { return List()->model()->rowCount() == records; }));
    struct Case {
        int line;
        int from;
        Qt::Key key;
        int to;
    };
    // Where nothing is found within reach the current row stays, as in the second case. The last
    // case starts ten rows before the end, and reaches row 20 after some thirty rows by going
    // round.
    const Case cases[] = {
        {__LINE__, 0, Qt::Key_7, 20},
        // The last row lies beyond what a search from row 0 looks at.
        {__LINE__, 0, Qt::Key_8, 0},
        {__LINE__, 100, Qt::Key_8, records - 1},
        // From past it, a search wraps round to the first rows.
        {__LINE__, records - 10, Qt::Key_7, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A new search, not the last one's text and this key together.
        List()->keyboardSearch(QString());
        List()->setCurrentIndex(List()->model()->index(c.from, 0));
        Key(c.key);
        EXPECT_EQ(List()->currentIndex().row(), c.to);
    }
}

TEST_F(HistoryTest, ALongHistoryOpensOnItsNewestAndListsTheRestOnceIndexed) {
    // Some 9 MB: more than is indexed before the window shows.
    constexpr int kRecords = 200'000;
    WriteNumbered(kRecords);
    OpenHistory();
    ASSERT_TRUE(QTest::qWaitFor([this] { return List()->model()->rowCount() == kRecords; }))
        << List()->model()->rowCount();
    // Rows count from 0, so the newest of 200,000 is row 199,999, whatever its number was before
    // the rest was listed.
    EXPECT_EQ(List()->currentIndex().row(), kRecords - 1) << "the newest stays current";
    const QScrollBar* bar = List()->verticalScrollBar();
    EXPECT_EQ(bar->value(), bar->maximum()) << "and in view";
    // Takes the row's rectangle and asks which row lies there. A layout left over from a shorter
    // list would make the two disagree.
    EXPECT_EQ(List()->indexAt(List()->visualRect(List()->currentIndex()).center()).row(),
              kRecords - 1);
    Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(List()->currentIndex().data().toString(), "0 = 0");
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(HistoryTest, ADeleteRightAfterOpeningALongHistoryTakesTheRowShown) {
    constexpr int kRecords = 200'000;
    WriteNumbered(kRecords);
    OpenHistory();
    // Whether or not the rest is indexed yet, the current row is the newest.
    Key(Qt::Key_Delete);
    // Checked straight after the key with no wait, so the delete itself must leave the list
    // complete: 199,999 rows.
    EXPECT_EQ(List()->model()->rowCount(), kRecords - 1);
    const QStringList lines = FileLines();
    ASSERT_EQ(lines.size(), kRecords - 1);
    // The records are numbered from 0, so 199,999 was the newest and 199,998 must now end the file
    // and be the current row.
    EXPECT_TRUE(lines.back().contains(QStringLiteral("\t%1\t").arg(kRecords - 2)))
        << lines.back().toStdString();
    EXPECT_EQ(List()->currentIndex().data().toString(),
              QStringLiteral("%1 = %1").arg(kRecords - 2));
}

TEST_F(HistoryTest, EveryMoveTellsTheRowAndWhereItStands) {
    ClickButtons("2 ^ 1 0 = C 1 + 1 = C 3 * 4 =");
    OpenHistory();
    ASSERT_EQ(List()->currentIndex().row(), 2) << "it opens on the newest";
    struct Case {
        int line;
        int key;
        int row;
        const char* heard;
    };
    // The cases run on from one another, starting at row 2, so their order matters. The position
    // heard is the row plus one: row 1 is said as the second of three.
    const Case cases[] = {
        {__LINE__, Qt::Key_Up, 1, "1+1 = 2，第 2 筆，共 3 筆"},
        {__LINE__, Qt::Key_Up, 0, "2^10 = 1024，第 1 筆，共 3 筆"},
        {__LINE__, Qt::Key_End, 2, "3*4 = 12，第 3 筆，共 3 筆"},
        {__LINE__, Qt::Key_Home, 0, "2^10 = 1024，第 1 筆，共 3 筆"},
        {__LINE__, Qt::Key_Down, 1, "1+1 = 2，第 2 筆，共 3 筆"},
    };
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(List());
    ASSERT_NE(list, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Key(c.key);
        ASSERT_EQ(List()->currentIndex().row(), c.row);
        // (That the focus event names the row is heard over AT-SPI, with
        // Orca: tests/realwindow/screen_reader.py.)
        ASSERT_NE(list->focusChild(), nullptr);
        EXPECT_EQ(list->focusChild()->text(QAccessible::Name), QString::fromUtf8(c.heard));
    }
}

// What the history window last announced, as a notification.
QString AnnouncedIn(const QWidget& window) {
    for (auto* announcer : window.findChildren<QWidget*>(QStringLiteral("Announcer"))) {
        // findChildren also descends into windows owned by this one, whose announcers are not the
        // one asked about.
        if (announcer->window() != &window) continue;
        QAccessibleInterface* notification = QAccessible::queryAccessibleInterface(announcer);
        if (notification->role() != QAccessible::Notification)
            return QStringLiteral("(no notification)");
        return notification->text(QAccessible::Name);
    }
    return QStringLiteral("(no announcer)");
}

TEST_F(HistoryTest, RecallInsertAndDeleteAreAnnouncedAsAResultIs) {
    ClickButtons("2 ^ 1 0 = C 1 + 1 = C 3 * 4 =");
    OpenHistory();
    ClickButtons("C 5 +");
    // The buttons were clicked in the calculator, so the history window is made active again
    // before its keys.
    HistoryWindow()->activateWindow();
    WaitUntilActive(HistoryWindow());
    struct Case {
        int line;
        int row;
        int key;
        const char* announced;
        int rowsAfter;
    };
    // The entry carries over from case to case. It starts as 5+, takes the 2 of row 1 to become
    // 5+2, is replaced by the recalled 2^10, and then gets the 12 of row 2 to become 2^1012. The
    // announcement gives the whole entry after the insert, not just the part put in.
    const Case cases[] = {
        {__LINE__, 1, Qt::Key_Insert, "插入結果：5+2", 3},
        {__LINE__, 0, Qt::Key_Return, "叫回算式：2^10", 3},
        {__LINE__, 2, Qt::Key_Insert, "插入結果：2^1012", 3},
        {__LINE__, 1, Qt::Key_Delete, "刪除：1+1 = 2", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Select({c.row});
        Key(c.key);
        EXPECT_EQ(AnnouncedIn(*HistoryWindow()), QString::fromUtf8(c.announced));
        EXPECT_EQ(List()->model()->rowCount(), c.rowsAfter);
    }
    // Two rows go at once, and the announcement then gives their number instead of their text.
    Select({0, 1});
    Key(Qt::Key_Delete);
    EXPECT_EQ(AnnouncedIn(*HistoryWindow()), QStringLiteral("刪除：2 筆紀錄"));

    // A refused insert is said by its box, not announced as done.
    ClickButtons("C 7 =");
    const auto errorBox = CloseNextBox(form.get());
    ClickButtons("C 1 / 0 =");
    ASSERT_TRUE(errorBox->shown);
    // Clears what the delete above announced, so that an empty name at the end shows the refused
    // insert said nothing.
    HistoryWindow()->findChild<QWidget*>(QStringLiteral("Announcer"))->setAccessibleName({});
    HistoryWindow()->activateWindow();
    WaitUntilActive(HistoryWindow());
    // Row 1 is the failed 1/0, whose record holds a message where a result would be, so there is
    // nothing that could be inserted after the 8.
    Select({1});
    ClickButtons("C 8");
    HistoryWindow()->activateWindow();
    WaitUntilActive(HistoryWindow());
    const auto box = CloseNextBox(form.get());
    Key(Qt::Key_Insert);
    EXPECT_TRUE(box->shown);
    EXPECT_EQ(AnnouncedIn(*HistoryWindow()), QString());
}

TEST_F(HistoryTest, ALongEntryIsAnnouncedInPart) {
    // 151 ones added up: 301 characters, and a result of three.
    const QString digits = QStringLiteral("1+").repeated(150) + QStringLiteral("1");
    Paste((digits + QStringLiteral("=")).toUtf8().constData());
    OpenHistory();
    // Emptied first, so the entry found after the recall can only have come from the recall.
    ClickButtons("C");
    HistoryWindow()->activateWindow();
    WaitUntilActive(HistoryWindow());
    Select({0});
    Key(Qt::Key_Return);
    ASSERT_EQ(Text("InputSec"), digits);
    // The first 200 characters of a recall, the last 200 of an insert (where
    // the result went), not the whole entry.
    EXPECT_EQ(AnnouncedIn(*HistoryWindow()),
              QStringLiteral("叫回算式：") + digits.left(200) + QChar(0x2026));
    ClickButtons("+");
    HistoryWindow()->activateWindow();
    WaitUntilActive(HistoryWindow());
    // Row 0 is still selected from before. Its result 151 goes in after the plus, giving 305
    // characters, and the announced last 200 end in +151.
    Key(Qt::Key_Insert);
    const QString entry = Text("InputSec");
    ASSERT_EQ(entry, digits + QStringLiteral("+151"));
    EXPECT_EQ(AnnouncedIn(*HistoryWindow()),
              QStringLiteral("插入結果：") + QChar(0x2026) + entry.right(200));
}

TEST_F(HistoryTest, TheSelectedRowReadsAtFourAndAHalfToOneAtLeast) {
    ClickButtons("2 ^ 1 0 = C 1 + 1 =");
    OpenHistory();
    // Large enough for the letters' strokes to be drawn in the text's
    // colour itself, not only in the shades at their edges.
    QFont large = List()->font();
    large.setPixelSize(40);
    List()->setFont(large);
    // Lays the rows out at once for the new font, so that the rectangle taken below fits the
    // enlarged text.
    List()->doItemsLayout();
    Select({0});
    const QRect row = List()->visualRect(List()->model()->index(0, 0));
    const QImage shown = List()->viewport()->grab(row).toImage();
    // The row's background is its most common colour; its text, the pixel
    // that stands out most from it.
    std::map<QRgb, int> counts;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) ++counts[shown.pixel(x, y)];
    }
    const QRgb background =
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        })->first;
    // Relative luminance, from 0 for black to 1 for white, with the channels made linear before
    // they are weighted.
    const auto luminance = [](QRgb rgb) {
        const auto linear = [](int channel) {
            const double c = channel / 255.0;
            return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(qRed(rgb)) + 0.7152 * linear(qGreen(rgb)) +
               0.0722 * linear(qBlue(rgb));
    };
    // Runs from 1 for equal colours to 21 for black on white, where it is 1.05 / 0.05. Taking the
    // larger luminance on top makes the order of the arguments irrelevant.
    const auto contrast = [&](QRgb a, QRgb b) {
        const double la = luminance(a);
        const double lb = luminance(b);
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    };
    double best = 1;
    // The smoothed pixels at the letters' edges lie between text and background and score lower,
    // so the highest value is that of the text's own colour.
    for (const auto& [pixel, count] : counts) best = std::max(best, contrast(pixel, background));
    EXPECT_GE(best, 4.5) << "background " << std::hex << background;
    // Without this the test could pass on a row drawn as unselected, whose contrast is not the one
    // in question.
    EXPECT_NE(background, List()->palette().color(QPalette::Base).rgb())
        << "the row shows selected";
}

TEST_F(HistoryTest, ABoxRaisedFromTheHistoryWindowHandsTheFocusBackToIt) {
    ClickButtons("2 * 3 = C ( 1 )");
    OpenHistory();
    Select({0});
    // The box of a refused insert ("6" after ")"): whose window it is.
    QWidget* owner = nullptr;
    bool shown = false;
    // Set before the key, so that it fires while the box is up, notes whose it is and closes it.
    // Both results are then ready when Key returns.
    QTimer::singleShot(0, form.get(), [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        shown = true;
        // The box's parent may be a control inside a window, so the comparison is made with the
        // window that holds it.
        owner = box->parentWidget() != nullptr ? box->parentWidget()->window() : nullptr;
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    Key(Qt::Key_Insert);
    ASSERT_TRUE(shown);
    EXPECT_EQ(owner, HistoryWindow()) << "the box belongs to the window the user was in";
    // Activation comes back some time after the box closes, so it is waited for and not checked at
    // once.
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == HistoryWindow(); }))
        << "and the focus goes back there";
    EXPECT_EQ(Text("InputSec"), "(1)");
}

}  // namespace
