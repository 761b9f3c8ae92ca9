// Command targets and their command maps.
//
// Every menu item, toolbar button and accelerator carries a 16-bit command
// id. A command target finds the handler for an id in one static table per
// class, chained to its base class's table; targets that pass commands on
// (frame, view, document) override OnCmdMsg to route them further.
#pragma once

#include "object.h"

#include <concepts>
#include <cstddef>

class CCmdTarget;
class CCmdUI;

// Notification codes carried with a command id.
inline constexpr int CN_COMMAND = 0;            // carry the command out
inline constexpr int CN_UPDATE_COMMAND_UI = -1; // ask for its state

// Passed as pExtra with CN_COMMAND to ask only whether a handler exists.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget = nullptr;
};

struct AFX_MSGMAP_ENTRY {
    int nCode;
    UINT nID;
    UINT nLastID;
    // Calls the handler; returns false when a handler declined the command
    // (a range handler that lets the command go on to the next target).
    bool (*pfn)(CCmdTarget* pTarget, UINT nID, void* pExtra);
    // When set, the entry takes exactly the ids this accepts, in place of
    // the range nID to nLastID: the rows of a table, whatever their ids.
    bool (*pfnInSet)(UINT nID) = nullptr;

    bool Takes(UINT nCommandID) const {
        return pfnInSet ? pfnInSet(nCommandID) : nCommandID >= nID && nCommandID <= nLastID;
    }
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries; // ends with an entry whose pfn is null
};

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    // Looks the command up along the route of this target. Returns true when
    // a handler took it (or, for a query, exists).
    virtual bool OnCmdMsg(UINT nID, int nCode, void* pExtra);

    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

protected:
    // Looks only in this object's own chain of tables.
    bool DispatchCmdMsg(UINT nID, int nCode, void* pExtra);
};

// The state of one user-interface item (menu item, toolbar button, status
// pane) as command handlers decide it.
class CCmdUI {
public:
    UINT m_nID = 0;
    UINT m_nIndex = 0;
    bool m_bEnableChanged = false;
    // Asked right before the command runs, rather than to show its state.
    bool m_bAboutToRun = false;

    virtual ~CCmdUI() = default;
    virtual void Enable(bool bOn = true) {
        (void)bOn;
        m_bEnableChanged = true;
    }
    virtual void SetCheck(int nCheck = 1) { (void)nCheck; }
    virtual void SetText(const char* lpszText) { (void)lpszText; }

    // Asks pTarget for the item's state; when no state handler decides it and
    // bDisableIfNoHandler is set, enables the item exactly when some target
    // on the route handles the command.
    bool DoUpdate(CCmdTarget* pTarget, bool bDisableIfNoHandler);
};

// Carries a command out on pTarget's route. A file error that its handler
// raises is shown in a message box and the command counts as handled.
bool AfxExecuteCommand(CCmdTarget* pTarget, UINT nID);

namespace afx {

template <class F> struct MemberOf;
template <class C, class R, class... A> struct MemberOf<R (C::*)(A...)> { using Class = C; };

template <auto F> bool CallCommand(CCmdTarget* p, UINT, void*) {
    using C = typename MemberOf<decltype(F)>::Class;
    (static_cast<C*>(p)->*F)();
    return true;
}

template <auto F> bool CallCommandRange(CCmdTarget* p, UINT nID, void*) {
    using C = typename MemberOf<decltype(F)>::Class;
    (static_cast<C*>(p)->*F)(nID);
    return true;
}

// A range handler returning bool: false lets the command route on.
template <auto F> bool CallCommandEx(CCmdTarget* p, UINT nID, void*) {
    using C = typename MemberOf<decltype(F)>::Class;
    return (static_cast<C*>(p)->*F)(nID);
}

template <auto F> bool CallUpdate(CCmdTarget* p, UINT, void* pExtra) {
    using C = typename MemberOf<decltype(F)>::Class;
    (static_cast<C*>(p)->*F)(static_cast<CCmdUI*>(pExtra));
    return true;
}

} // namespace afx

#define DECLARE_MESSAGE_MAP()                                                                      \
protected:                                                                                         \
    static const AFX_MSGMAP* GetThisMessageMap();                                                  \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const AFX_MSGMAP* theClass::GetMessageMap() const {                                            \
        return GetThisMessageMap();                                                                \
    }                                                                                              \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                              \
        using ThisClass [[maybe_unused]] = theClass;                                               \
        using TheBaseClass = baseClass;                                                            \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                                          \
    { 0, 0, 0, nullptr }                                                                           \
    }                                                                                              \
    ;                                                                                              \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, _messageEntries};      \
    return &messageMap;                                                                            \
    }

#define ON_COMMAND(id, memberFxn) {CN_COMMAND, id, id, &afx::CallCommand<&ThisClass::memberFxn>},
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                                    \
    {CN_COMMAND, id, idLast, &afx::CallCommandRange<&ThisClass::memberFxn>},
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn)                                                 \
    {CN_COMMAND, id, idLast, &afx::CallCommandEx<&ThisClass::memberFxn>},
// A handler of every id that pfnInSet accepts, given the id: one entry for
// all the rows of a table of commands.
#define ON_COMMAND_SET(pfnInSet, memberFxn)                                                        \
    {CN_COMMAND, 0, 0, &afx::CallCommandRange<&ThisClass::memberFxn>, pfnInSet},
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                                        \
    {CN_UPDATE_COMMAND_UI, id, id, &afx::CallUpdate<&ThisClass::memberFxn>},
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                                          \
    {CN_UPDATE_COMMAND_UI, id, idLast, &afx::CallUpdate<&ThisClass::memberFxn>},
#define ON_UPDATE_COMMAND_UI_SET(pfnInSet, memberFxn)                                              \
    {CN_UPDATE_COMMAND_UI, 0, 0, &afx::CallUpdate<&ThisClass::memberFxn>, pfnInSet},
