// A program's resources as data: dialog templates, string tables, icon groups and other
// typed resources, marked with their language. A program registers its table once, as a
// global ResourceRegistration in the file that defines it.
#pragma once

#include <string>
#include <vector>

#include "platform/kernel/WinDef.h"

inline constexpr WORD LANG_GERMAN_GERMANY = 1031;

namespace platform {

struct DialogControl {
    std::u16string className;  // "Button", "Edit" or "Static", in any letter case
    int id;
    std::u16string text;
    short x;
    short y;
    short cx;
    short cy;
    DWORD style;
    DWORD exStyle = 0;
    WORD imageId = 0;  // an icon static names its icon here in place of a text
};

// Positions and sizes are in dialog units.
struct DialogTemplate {
    WORD id;
    bool extended;
    DWORD style;
    DWORD exStyle;
    short x;
    short y;
    short cx;
    short cy;
    WORD pointSize;
    std::u16string typeface;
    std::u16string caption;
    std::vector<DialogControl> controls;  // in template order, which is the tab order
    WORD weight = 0;
    BYTE italic = 0;
    BYTE charset = 0;
};

struct StringResource {
    UINT id;
    std::u16string text;
};

struct IconImage {
    int width;
    int height;
    int bitsPerPixel;
};

// Our own pictures: the images a group holds and the few characters that draw it.
struct IconGroup {
    WORD id;
    std::vector<IconImage> images;
    std::u16string picture;
};

struct CustomResource {
    std::u16string type;
    std::u16string name;
    std::vector<BYTE> data;
};

struct ResourceTable {
    WORD language;
    std::vector<DialogTemplate> dialogs;
    std::vector<StringResource> strings;
    std::vector<IconGroup> icons;
    std::vector<CustomResource> custom;
};

// Makes a table's resources findable while it lives; the latest registration is searched first.
class ResourceRegistration {
public:
    explicit ResourceRegistration(const ResourceTable& table);
    ~ResourceRegistration();
    ResourceRegistration(const ResourceRegistration&) = delete;
    ResourceRegistration& operator=(const ResourceRegistration&) = delete;

private:
    const ResourceTable& table_;
};

// Each returns nullptr when no registered table has the resource.
const DialogTemplate* FindDialogTemplate(UINT id);
const StringResource* FindString(UINT id);
const IconGroup* FindIconGroup(UINT id);
const CustomResource* FindCustomResource(const std::u16string& type, const std::u16string& name);
// The group behind an icon handle, or nullptr for a handle that is none of ours.
const IconGroup* IconGroupOf(HICON icon);
HICON IconHandleOf(const IconGroup& group);

}  // namespace platform

// Copies string id into buffer (at most maxCount - 1 characters and a zero); returns the
// number of characters copied, 0 for a missing string. The instance is ignored: resources
// are the program's.
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int maxCount);
