/*
 * Dispatches messages through chains of message maps. FindEntry starts at the object's own map and
 * follows each map's base function, scanning entries until the null-handler terminator.
 * DispatchToMap calls the first matching handler, and HasMapEntry only tests for one. CCmdTarget's
 * own map has no entries and no base, so the walk ends there for maps made with the macros.
 */
#include "platform/framework/MessageMap.h"

namespace {

bool Matches(const platform::MessageMapEntry& entry, UINT message, WPARAM wParam)
{
    if (entry.message != message) {
        return false;
    }
    // For WM_COMMAND the notification code must equal the high word and the id the low word, so an
    // ON_COMMAND entry (code 0) takes only commands sent with code 0.
    return message != WM_COMMAND || (entry.code == HIWORD(wParam) && static_cast<WORD>(entry.id) == LOWORD(wParam));
}

// The first entry of the maps, most derived first, that takes the message; nullptr for none.
const platform::MessageMapEntry* FindEntry(const platform::MessageMap* map, UINT message, WPARAM wParam)
{
    // A map whose base function is null ends the walk.
    for (; map != nullptr; map = map->base != nullptr ? map->base() : nullptr) {
        for (const platform::MessageMapEntry* entry = map->entries; entry->handler != nullptr; ++entry) {
            if (Matches(*entry, message, wParam)) {
                return entry;
            }
        }
    }
    return nullptr;
}

}  // namespace

bool CCmdTarget::DispatchToMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    const platform::MessageMapEntry* entry = FindEntry(GetMessageMap(), message, wParam);
    if (entry == nullptr) {
        return false;
    }
    result = entry->handler(*this, wParam, lParam);
    return true;
}

bool CCmdTarget::HasMapEntry(UINT message, WPARAM wParam) const
{
    return FindEntry(GetMessageMap(), message, wParam) != nullptr;
}

const platform::MessageMap* CCmdTarget::GetThisMessageMap()
{
    // Only the terminator, so CCmdTarget itself handles no message.
    static const platform::MessageMapEntry entries[] = {{0, 0, 0, nullptr}};
    static const platform::MessageMap map{nullptr, entries};
    return &map;
}

const platform::MessageMap* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}
