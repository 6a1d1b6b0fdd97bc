#include "app/FontConfigWarmUp.h"

#include <system_error>

#ifdef CALC_WITH_FONTCONFIG
#include <fontconfig/fontconfig.h>
#include <sys/resource.h>

namespace {

// The reading opens files and the thread takes address space while Qt opens
// the display and loads its plugins. Where either is scarce it steps aside,
// so that a start that fails fails as it would without it, and says why.
bool PlentyOfResources() {
    constexpr rlim_t kEnoughFiles = 256;
    rlimit files{};
    rlimit space{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0 || getrlimit(RLIMIT_AS, &space) != 0) return false;
    return files.rlim_cur >= kEnoughFiles && space.rlim_cur == RLIM_INFINITY;
}

}  // namespace
#endif

FontConfigWarmUp::FontConfigWarmUp() noexcept {
#ifdef CALC_WITH_FONTCONFIG
    if (!PlentyOfResources()) return;
    try {
        // A failed read is left for Qt to meet and report in its own way.
        reader_ = std::thread([] { static_cast<void>(FcInit()); });
    } catch (const std::system_error&) {
        // Too little memory or too many threads: Qt reads it on first use.
    }
#endif
}

FontConfigWarmUp::~FontConfigWarmUp() { Wait(); }

void FontConfigWarmUp::Wait() noexcept {
    if (reader_.joinable()) reader_.join();
}
