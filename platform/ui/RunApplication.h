// The framework's entry: sets up the front end and the close signals, runs the application
// object's InitInstance and returns the process's exit code.
#pragma once

namespace platform {

int RunApplication();

}  // namespace platform
