// Painting once the address space is too short for another thread's stack,
// as a long history's index leaves it under `ulimit -v`: a tall fill, which
// Qt splits over its thread pool, still ends.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>
#include <system_error>
#include <thread>

#include "app/PaintingThread.h"

namespace {

// Bytes of address space this process has mapped.
rlim_t MappedBytes() {
    std::ifstream statm("/proc/self/statm");
    rlim_t pages = 0;
    statm >> pages;
    return pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

// Whether a thread can start now.
bool ThreadStarts() {
    try {
        std::thread([] {}).join();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

// Fills all of `image` with `colour`. A translucent colour is blended span by
// span, as a style draws a scroll bar's groove, and Qt splits the spans of a
// tall image into pieces for its pool (an opaque one it fills at once).
void Fill(QImage& image, const QColor& colour) {
    QPainter painter(&image);
    painter.fillRect(image.rect(), colour);
}

// Holds the address space to what is mapped and a little more for as long as
// it lives, so no thread stack fits.
class TightAddressSpace {
public:
    TightAddressSpace() {
        ::getrlimit(RLIMIT_AS, &before_);
        constexpr rlim_t kSlack = 256 * 1024;
        const rlimit tight{MappedBytes() + kSlack, before_.rlim_max};
        ::setrlimit(RLIMIT_AS, &tight);
    }
    ~TightAddressSpace() { ::setrlimit(RLIMIT_AS, &before_); }
    TightAddressSpace(const TightAddressSpace&) = delete;
    TightAddressSpace& operator=(const TightAddressSpace&) = delete;

private:
    rlimit before_{};
};

TEST(PaintingThreadTest, ATallFillEndsWhenNoThreadCanStart) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's shadow memory does not fit an address-space limit";
#endif
    {
        const TightAddressSpace tight;
        // An emulator such as qemu-user keeps the limit to itself.
        if (ThreadStarts()) GTEST_SKIP() << "the address-space limit is not in force here";
    }
    KeepOnePaintingThread();
    QImage image(64, 4096, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    // A fill that waited for a thread that never started never returns; this
    // turns that into a failure with a reason. It starts while it still can.
    std::promise<void> painted;
    std::thread watchdog([done = painted.get_future()] {
        if (done.wait_for(std::chrono::seconds(60)) == std::future_status::ready) return;
        std::fputs("the fill waited 60 s for a painting thread that never started\n", stderr);
        std::_Exit(1);
    });
    {
        const TightAddressSpace tight;
        Fill(image, QColor(0, 0, 255, 128));
    }
    painted.set_value();
    watchdog.join();
    // Half blue over white, to within the blend's rounding.
    for (const QPoint corner : {QPoint(0, 0), QPoint(63, 4095)}) {
        const QColor pixel = image.pixelColor(corner);
        EXPECT_NEAR(pixel.red(), 127, 1);
        EXPECT_NEAR(pixel.green(), 127, 1);
        EXPECT_EQ(pixel.blue(), 255);
    }
}

}  // namespace
