// The entry of every program built on the framework; the program brings its theApp.
#include "platform/ui/RunApplication.h"

int main()
{
    return platform::RunApplication();
}
