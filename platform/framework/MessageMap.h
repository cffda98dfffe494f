// Message maps: each class that handles messages lists its entries in order, and names the
// map of its base class, which is searched next. The first matching entry handles the
// message. A class declares its map with DECLARE_MESSAGE_MAP() and defines it with
//
//   BEGIN_MESSAGE_MAP(CMyDlg, CDialog)
//       ON_WM_CLOSE()
//       ON_BN_CLICKED(IDC_START, &CMyDlg::OnBnClickedStart)
//   END_MESSAGE_MAP()
#pragma once

#include <type_traits>

#include "platform/framework/WinUser.h"

#define afx_msg

class CCmdTarget;

namespace platform {

using MessageHandler = LRESULT (*)(CCmdTarget& target, WPARAM wParam, LPARAM lParam);

// For WM_COMMAND, code and id are the notification code and the control or command id;
// other messages match by message alone.
struct MessageMapEntry {
    UINT message;
    UINT code;
    UINT id;
    MessageHandler handler;  // nullptr ends the entries
};

struct MessageMap {
    const MessageMap* (*base)();
    const MessageMapEntry* entries;
};

}  // namespace platform

class CCmdTarget {
public:
    CCmdTarget() = default;
    virtual ~CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    // Searches this object's maps, most derived first; false when no entry matches.
    bool DispatchToMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // Whether DispatchToMap would find an entry.
    bool HasMapEntry(UINT message, WPARAM wParam) const;

protected:
    static const platform::MessageMap* GetThisMessageMap();
    virtual const platform::MessageMap* GetMessageMap() const;
};

// The map's macros open and close braces across each other, which a formatter cannot follow.
// clang-format off
#define DECLARE_MESSAGE_MAP()                                   \
protected:                                                      \
    static const ::platform::MessageMap* GetThisMessageMap();   \
    const ::platform::MessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                           \
    const ::platform::MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const ::platform::MessageMap* theClass::GetThisMessageMap()                          \
    {                                                                                    \
        using ThisClass = theClass;                                                      \
        using TheBaseClass = baseClass;                                                  \
        static const ::platform::MessageMapEntry entries[] = {

#define END_MESSAGE_MAP()                                                           \
            {0, 0, 0, nullptr}};                                                    \
        static_assert(std::is_base_of_v<TheBaseClass, ThisClass>);                  \
        static const ::platform::MessageMap map{&TheBaseClass::GetThisMessageMap, entries}; \
        return &map;                                                                \
    }
// clang-format on

#define PLATFORM_MAP_ENTRY(message, code, id, body) \
    {(message), (code), static_cast<UINT>(id),      \
     [](::CCmdTarget& target, [[maybe_unused]] WPARAM wParam, [[maybe_unused]] LPARAM lParam) -> LRESULT { body }},

#define PLATFORM_THIS static_cast<ThisClass&>(target)

#define ON_COMMAND(id, memberFxn) PLATFORM_MAP_ENTRY(WM_COMMAND, 0, id, (PLATFORM_THIS.*(memberFxn))(); return 0;)
#define ON_BN_CLICKED(id, memberFxn) \
    PLATFORM_MAP_ENTRY(WM_COMMAND, BN_CLICKED, id, (PLATFORM_THIS.*(memberFxn))(); return 0;)
#define ON_EN_CHANGE(id, memberFxn) \
    PLATFORM_MAP_ENTRY(WM_COMMAND, EN_CHANGE, id, (PLATFORM_THIS.*(memberFxn))(); return 0;)

// int OnCreate(LPCREATESTRUCT): -1 fails the window's creation.
#define ON_WM_CREATE() \
    PLATFORM_MAP_ENTRY(WM_CREATE, 0, 0, return PLATFORM_THIS.OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam));)
// void OnSize(UINT nType, int cx, int cy)
#define ON_WM_SIZE()                                                                                                   \
    PLATFORM_MAP_ENTRY(WM_SIZE, 0, 0, PLATFORM_THIS.OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); \
                       return 0;)
// void OnSetFocus(CWnd* pOldWnd)
#define ON_WM_SETFOCUS()                                                                                              \
    PLATFORM_MAP_ENTRY(WM_SETFOCUS, 0, 0, PLATFORM_THIS.OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))); \
                       return 0;)
// void OnPaint()
#define ON_WM_PAINT() PLATFORM_MAP_ENTRY(WM_PAINT, 0, 0, PLATFORM_THIS.OnPaint(); return 0;)
// void OnClose()
#define ON_WM_CLOSE() PLATFORM_MAP_ENTRY(WM_CLOSE, 0, 0, PLATFORM_THIS.OnClose(); return 0;)
// HCURSOR OnQueryDragIcon()
#define ON_WM_QUERYDRAGICON() \
    PLATFORM_MAP_ENTRY(WM_QUERYDRAGICON, 0, 0, return reinterpret_cast<LRESULT>(PLATFORM_THIS.OnQueryDragIcon());)
// void OnSysCommand(UINT nID, LPARAM lParam)
#define ON_WM_SYSCOMMAND() \
    PLATFORM_MAP_ENTRY(WM_SYSCOMMAND, 0, 0, PLATFORM_THIS.OnSysCommand(static_cast<UINT>(wParam), lParam); return 0;)
