// Gives one vibrator pulse of the length in milliseconds given as the only argument.
#include <cstdlib>

#include "Quorrinhand/Vibrate.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        return 2;
    }
    return Vibrate(static_cast<DWORD>(std::strtoul(argv[1], nullptr, 10))) ? 0 : 1;
}
