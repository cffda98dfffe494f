/*
 * Runs the program's application object: chooses the front end from QUORRIN_UI and whether
 * descriptors 0 and 1 are terminals, sets up the input queue, the signal watcher and the front end
 * in that order, then calls InitInstance. Any exception leaves as EXIT_FAILURE with a message on
 * standard error.
 */
#include "platform/ui/RunApplication.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/framework/MessageQueue.h"
#include "platform/framework/WinApp.h"
#include "platform/text/CodePage.h"
#include "platform/ui/FrontEnd.h"
#include "platform/ui/SignalWatcher.h"

namespace {

// Input and close requests go to this thread, which runs the application's dialogs.
class InputThread {
public:
    InputThread() { platform::SetInputQueue(platform::CurrentThreadQueue()); }
    ~InputThread() { platform::SetInputQueue(nullptr); }
    InputThread(const InputThread&) = delete;
    InputThread& operator=(const InputThread&) = delete;
};

void Run(CWinApp& app)
{
    std::string warning;
    const platform::FrontEndKind kind =
        platform::ChooseFrontEnd(std::getenv("QUORRIN_UI"), isatty(0) != 0, isatty(1) != 0, warning);
    // The warning goes out before the front end starts, prefixed with the program's name.
    if (!warning.empty()) {
        std::fprintf(stderr, "%s: %s\n", platform::ToUtf8(app.m_pszAppName).c_str(), warning.c_str());
    }
    InputThread inputThread;
    platform::SignalWatcher signals([] { platform::PostInput(platform::Input::CloseMainWindow()); });
    // Locals are destroyed in reverse: the front end first, then the signal watcher, and the input
    // queue is cleared last.
    const auto frontEnd = platform::StartFrontEnd(kind, app.m_bHandheld != FALSE);
    // The dialog programs run their dialog inside InitInstance and end when it returns.
    app.InitInstance();
}

}  // namespace

namespace platform {

int RunApplication()
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr) {
        std::fprintf(stderr, "The program has no application object.\n");
        return EXIT_FAILURE;
    }
    try {
        Run(*app);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", ToUtf8(app->m_pszAppName).c_str(), error.what());
        return EXIT_FAILURE;
    } catch (...) {
        std::fprintf(stderr, "%s: ended by an unknown exception\n", ToUtf8(app->m_pszAppName).c_str());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

}  // namespace platform
