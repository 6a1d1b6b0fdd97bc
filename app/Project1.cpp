// The main block: reads the command line, starts the application, creates
// the window, runs the loop.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/ApplicationSetUp.h"
#include "app/DisplayWatchdog.h"
#include "app/EndCleanly.h"
#include "app/FontConfigWarmUp.h"
#include "app/GtkOpenGlOff.h"
#include "app/HeldBackStderr.h"
#include "app/OneMallocArena.h"
#include "app/StandardStreams.h"
#include "app/StartUp.h"
#include "history/DefaultPath.h"
#include "window/Unit1.h"
#include "window/WhenPaintedAndIdle.h"

int main(int argc, char* argv[]) {
    ShareOneMallocArena();
    const ClosedStreams closed = ReopenClosedStandardStreams();
    const CommandLine command = ReadCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (command.action) {
        case CommandLine::Action::PrintHelp: return PrintToStdout(HelpText(), closed.output);
        case CommandLine::Action::PrintVersion: return PrintToStdout(VersionText(), closed.output);
        case CommandLine::Action::Refuse:
            std::fprintf(stderr, "%s\n", command.refusal.c_str());
            return 2;
        case CommandLine::Action::OpenWindow: break;
    }
    if (const std::optional<std::string> refusal = EnvironmentRefusal()) {
        std::fprintf(stderr, "%s\n", refusal->c_str());
        return 1;
    }
    if (const std::optional<std::string> refusal = FileDescriptorRefusal()) {
        std::fprintf(stderr, "%s\n", refusal->c_str());
        return 1;
    }
    if (const std::optional<std::string> problem =
            DisplayTimeoutProblem(std::getenv(kDisplayTimeoutVariable))) {
        std::fprintf(stderr, "%s\n", problem->c_str());
    }
    ReportStartUpFailuresInOneLine();
    ArmDisplayWatchdog(DisplayTimeoutSeconds(std::getenv(kDisplayTimeoutVariable)),
                       DisplayName(argc, argv), RealStderr());
    FontConfigWarmUp fonts;
    TurnGtkOpenGlOffForStartUp();
    QApplication application(argc, argv);
    RestoreGtkOpenGlSetting();
    SetUpApplication(application);
    fonts.Wait();
    TForm1 form(nullptr, command.keepHistory ? history::DefaultPath() : std::string());
    form.show();
    DisarmDisplayWatchdog();
    if (const std::optional<std::string> why = WhyNoWindow(form)) {
        EndStartUp();
        std::fprintf(stderr, "%s\n", why->c_str());
        std::fflush(stderr);
        // As the other failed starts end: the platform's state is not worth
        // tearing down.
        std::_Exit(1);
    }
    // A logout's SIGTERM or SIGHUP, or a display gone, still saves the
    // history's waiting records.
    EndCleanly ending([&form] { form.SaveWaitingHistory(); });
    StartIdleWork(form);
    // The first paint still starts threads, which too little memory denies.
    WhenPaintedAndIdle(form, [&ending] {
        EndStartUp();
        ending.WatchForLostWayland();
    });
    const int status = QApplication::exec();
    // Held back still when the window closed before it painted.
    EndStartUp();
    return status;
}
