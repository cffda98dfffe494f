/*
 * Keeps a process-wide list of registered resource tables under one mutex; each
 * ResourceRegistration adds its table when constructed and removes it when destroyed. Every lookup
 * goes through Find, which scans tables from the newest registration back and returns the first
 * match, so a later table shadows an earlier one with the same id. An icon handle is the address
 * of its IconGroup, which lets IconGroupOf map a handle back by searching for the group at that
 * address.
 */
#include "platform/framework/Resources.h"

#include <algorithm>
#include <mutex>

#include "platform/text/WideText.h"

namespace {

struct Registry {
    std::mutex mutex;
    std::vector<const platform::ResourceTable*> tables;  // latest last
};

Registry& TheRegistry()
{
    static auto* registry = new Registry;  // never destroyed: registrations end during static destruction
    return *registry;
}

// Resources never change once registered, so a found one may be used after the lock is gone.
template <typename Item, typename Select, typename Matches>
const Item* Find(Select select, Matches matches)
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    for (auto table = registry.tables.rbegin(); table != registry.tables.rend(); ++table) {
        const std::vector<Item>& items = select(**table);
        const auto found = std::find_if(items.begin(), items.end(), matches);
        if (found != items.end()) {
            return &*found;
        }
    }
    return nullptr;
}

}  // namespace

namespace platform {

ResourceRegistration::ResourceRegistration(const ResourceTable& table) : table_(table)
{
    std::lock_guard lock(TheRegistry().mutex);
    TheRegistry().tables.push_back(&table_);
}

ResourceRegistration::~ResourceRegistration()
{
    std::lock_guard lock(TheRegistry().mutex);
    auto& tables = TheRegistry().tables;
    // The constructor pushed this very address, so find hits it; a table registered twice keeps
    // one entry for each registration still alive.
    tables.erase(std::find(tables.begin(), tables.end(), &table_));
}

const DialogTemplate* FindDialogTemplate(UINT id)
{
    return Find<DialogTemplate>(
        [](const ResourceTable& t) -> auto& { return t.dialogs; },
        [id](const DialogTemplate& d) { return d.id == id; });
}

const StringResource* FindString(UINT id)
{
    return Find<StringResource>(
        [](const ResourceTable& t) -> auto& { return t.strings; },
        [id](const StringResource& s) { return s.id == id; });
}

const IconGroup* FindIconGroup(UINT id)
{
    return Find<IconGroup>(
        [](const ResourceTable& t) -> auto& { return t.icons; }, [id](const IconGroup& i) { return i.id == id; });
}

const CustomResource* FindCustomResource(const std::u16string& type, const std::u16string& name)
{
    return Find<CustomResource>(
        [](const ResourceTable& t) -> auto& { return t.custom; },
        [&](const CustomResource& c) {
            return lstrcmpiW(c.type.c_str(), type.c_str()) == 0 && lstrcmpiW(c.name.c_str(), name.c_str()) == 0;
        });
}

const IconGroup* IconGroupOf(HICON icon)
{
    return Find<IconGroup>(
        [](const ResourceTable& t) -> auto& { return t.icons; },
        [icon](const IconGroup& i) { return IconHandleOf(i) == icon; });
}

HICON IconHandleOf(const IconGroup& group)
{
    return reinterpret_cast<HICON>(const_cast<IconGroup*>(&group));
}

}  // namespace platform

int LoadStringW(HINSTANCE, UINT id, LPWSTR buffer, int maxCount)
{
    // With no buffer, or no room even for the terminating zero, nothing is written.
    if (buffer == nullptr || maxCount <= 0) {
        return 0;
    }
    const platform::StringResource* found = platform::FindString(id);
    // A missing string copies an empty text, leaving only the terminating zero, so 0 is returned.
    lstrcpynW(buffer, found != nullptr ? found->text.c_str() : u"", maxCount);
    return lstrlenW(buffer);
}
