// Where a minimised dialog draws its icon: centred, rounded as the platform's wizard code
// rounds it, in signed arithmetic truncated toward zero.
#pragma once

namespace quorrindesk {

constexpr int CenteredIconOffset(int clientExtent, int iconExtent)
{
    return (clientExtent - iconExtent + 1) / 2;
}

}  // namespace quorrindesk
