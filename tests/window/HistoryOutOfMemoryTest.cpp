// The history window's actions when memory runs out: every allocation from
// a size up fails while armed, as it would near the end of the address
// space, and the box comes up with both windows going on.
#include <QClipboard>
#include <QFile>
#include <QListView>
#include <QTemporaryDir>
#include <atomic>
#include <cstdlib>
#include <new>

#include "FormFixture.h"
#include "history/RecordFormat.h"
#include "window/WindowTexts.h"

namespace {

// Allocations of at least this many bytes fail; 0 lets all through.
std::atomic<std::size_t> failFrom{0};

}  // namespace

// GCC pairs the library's calls of operator new with the free() below as if
// new were its own; here both are this file's, over malloc.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    const std::size_t limit = failFrom.load(std::memory_order_relaxed);
    if (limit != 0 && size >= limit) throw std::bad_alloc();
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace {

constexpr int kRecords = 30'000;

class HistoryOutOfMemoryTest : public FormTest {
protected:
    void SetUp() override {
        std::string bytes;
        for (int i = 0; i < kRecords; ++i) {
            const std::string n = std::to_string(i);
            bytes += history::FormatLine(
                {"2026-12-22T18:50:02+08:00", n + "+1", n + ",1,+,", false, std::to_string(i + 1)});
        }
        QFile file(QString::fromStdString(Path()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        file.close();
        fileBefore = bytes;
        form = std::make_unique<TForm1>(nullptr, Path());
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void TearDown() override { failFrom = 0; }

    std::string Path() const { return dir.filePath(QStringLiteral("history.txt")).toStdString(); }
    std::string FileBytes() const {
        QFile file(QString::fromStdString(Path()));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }
    QListView* List() const { return form->findChild<QListView*>(QStringLiteral("HistoryList")); }

    // Runs `action` with large allocations failing; true when the
    // out-of-memory box came up.
    bool RunStarved(const std::function<void()>& action) {
        const auto box = CloseNextBox(form.get());
        failFrom = 64 * 1024;
        action();
        failFrom = 0;
        QApplication::processEvents();
        return box->shown && box->text == OutOfMemoryText();
    }

    void ExpectTheCalculatorGoesOn() {
        ClickButtons("C 4 + 5 =");
        EXPECT_EQ(Text("ResultOutput"), "9");
    }

    QTemporaryDir dir;
    std::string fileBefore;
};

TEST_F(HistoryOutOfMemoryTest, EachActionSaysSoAndBothWindowsGoOn) {
    QWidget* entry = Find<QWidget>("InputSec");
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_TRUE(RunStarved([&] { QTest::keyClick(entry, Qt::Key_H, Qt::ControlModifier); }))
        << "opening";
    ExpectTheCalculatorGoesOn();

    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(entry, Qt::Key_H, Qt::ControlModifier);
    ASSERT_NE(List(), nullptr);
    ASSERT_EQ(List()->model()->rowCount(), kRecords + 1) << "opens once memory is back";
    List()->selectAll();
    const auto trigger = [this](const char* button) {
        return [this, button] {
            QTest::mouseClick(form->findChild<QPushButton*>(QString::fromLatin1(button)),
                              Qt::LeftButton);
        };
    };
    EXPECT_TRUE(RunStarved(trigger("CopyButton"))) << "copy";
    EXPECT_TRUE(RunStarved(trigger("DeleteButton"))) << "delete";
    QTimer::singleShot(0, form.get(), [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
        }
    });
    // The question first, then the box, looked for until it shows: however
    // slowly the question goes (under an emulator), the box is closed.
    const auto box = std::make_shared<bool>(false);
    auto* look = new QTimer(form.get());
    look->setInterval(20);
    QObject::connect(look, &QTimer::timeout, form.get(), [box, look] {
        auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (shown == nullptr || shown->text() != OutOfMemoryText()) return;
        *box = true;
        look->stop();
        QTest::mouseClick(shown->button(QMessageBox::Ok), Qt::LeftButton);
    });
    look->start();
    failFrom = 64 * 1024;
    trigger("ClearButton")();
    failFrom = 0;
    EXPECT_TRUE(*box) << "clear";

    EXPECT_EQ(FileBytes().substr(0, fileBefore.size()), fileBefore) << "the file stays whole";
    EXPECT_EQ(List()->model()->rowCount(), kRecords + 1);
    ExpectTheCalculatorGoesOn();
    EXPECT_EQ(List()->model()->rowCount(), kRecords + 2) << "the history window goes on too";
}

}  // namespace
