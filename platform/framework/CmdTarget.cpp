#include "platform/framework/MessageMap.h"

namespace {

bool Matches(const platform::MessageMapEntry& entry, UINT message, WPARAM wParam)
{
    if (entry.message != message) {
        return false;
    }
    return message != WM_COMMAND || (entry.code == HIWORD(wParam) && static_cast<WORD>(entry.id) == LOWORD(wParam));
}

}  // namespace

bool CCmdTarget::DispatchToMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    for (const platform::MessageMap* map = GetMessageMap(); map != nullptr;
         map = map->base != nullptr ? map->base() : nullptr) {
        for (const platform::MessageMapEntry* entry = map->entries; entry->handler != nullptr; ++entry) {
            if (Matches(*entry, message, wParam)) {
                result = entry->handler(*this, wParam, lParam);
                return true;
            }
        }
    }
    return false;
}

const platform::MessageMap* CCmdTarget::GetThisMessageMap()
{
    static const platform::MessageMapEntry entries[] = {{0, 0, 0, nullptr}};
    static const platform::MessageMap map{nullptr, entries};
    return &map;
}

const platform::MessageMap* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}
