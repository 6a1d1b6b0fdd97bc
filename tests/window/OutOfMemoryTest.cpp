// The window under a 1 GB address-space limit, as `ulimit -v 1000000` sets
// it: a paste too large for the memory left changes nothing and says so in
// a box, and a ten-million-symbol paste either fits or does the same.
#include <sys/resource.h>
#include <unistd.h>

#include <QClipboard>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>

#include "FormFixture.h"
#include "window/WindowTexts.h"

namespace {

constexpr rlim_t kAddressSpaceLimit = 1000000 * rlim_t{1024};

// Bytes of address space this process has mapped.
std::size_t MappedBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

QString Ones(qsizetype symbols) {
    QString text = QStringLiteral("1");
    text.reserve(symbols);
    while (text.size() + 2 <= symbols) text += QStringLiteral("+1");
    return text;
}

// Whether the limit holds: an emulator such as qemu-user ignores it.
bool LimitIsInForce() {
    // Kept in a volatile so the compiler cannot drop the allocation.
    static void* volatile block = nullptr;
    block = std::malloc(kAddressSpaceLimit);
    const bool refused = block == nullptr;
    std::free(block);
    return refused;
}

class OutOfMemoryTest : public FormTest {
protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        GTEST_SKIP() << "AddressSanitizer's shadow memory does not fit an address-space limit";
#endif
        if (!LimitIsInForce()) GTEST_SKIP() << "the address-space limit is not in force here";
        FormTest::SetUp();
        ClickButtons("1 + 2 =");
        before = Fields();
    }

    QStringList Fields() const {
        return {Text("InputSec"), Text("States"), Text("LOutput"), Text("ResultOutput")};
    }

    // Pastes `text` and closes the box it may open; true when one opened.
    bool PasteAndCloseBox(QString text, QString* boxText) {
        QApplication::clipboard()->setText(text);
        text = QString();
        const auto seen = CloseNextBox(form.get());
        QTest::keyClick(Find<QWidget>("InputSec"), Qt::Key_V, Qt::ControlModifier);
        QApplication::clipboard()->clear();
        *boxText = seen->text;
        return seen->shown;
    }

    // The entry and its counters are as before: the next symbols add up.
    void ExpectTheWindowGoesOn() {
        ClickButtons("C 4 + 5 =");
        EXPECT_EQ(Text("ResultOutput"), "9");
    }

    QStringList before;
};

TEST_F(OutOfMemoryTest, APasteTooLargeForTheMemoryLeftChangesNothingAndSaysSo) {
    ASSERT_LT(MappedBytes(), kAddressSpaceLimit);
    const std::size_t left = kAddressSpaceLimit - MappedBytes();
    // The text itself takes 0.6 of what is left; its 32-bit form would take
    // another 1.2.
    const auto symbols = static_cast<qsizetype>(left * 3 / 10) / 2;
    QString box;
    ASSERT_TRUE(PasteAndCloseBox(Ones(symbols), &box));
    EXPECT_EQ(box, OutOfMemoryText());
    EXPECT_EQ(Fields(), before) << "no field changed";
    ClickButtons("+ 3 =");
    EXPECT_EQ(Text("ResultOutput"), "6") << "nor the counters";
    ExpectTheWindowGoesOn();
}

TEST_F(OutOfMemoryTest, TenMillionSymbolsArePastedOrNothingChanges) {
    QString box;
    if (PasteAndCloseBox(Ones(10000001), &box)) {
        EXPECT_EQ(box, OutOfMemoryText());
        EXPECT_EQ(Fields(), before);
    } else {
        EXPECT_EQ(Text("InputSec").size(), 10000004) << "1+2 and the pasted symbols";
    }
    ExpectTheWindowGoesOn();
}

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The history and the settings go to folders of their own, never the user's.
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
#if !defined(__SANITIZE_ADDRESS__)
    const rlimit limit{kAddressSpaceLimit, kAddressSpaceLimit};
    setrlimit(RLIMIT_AS, &limit);
#endif
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
