// The control bars a frame docks: toolbar, dialog bar, rebar, status bar.
#pragma once

#include "../core/afxres.h"
#include "../core/controlbar.h"

#include <vector>

typedef struct _GtkWidget GtkWidget;

class CFrameWnd;

// Toolbar control style and rebar band styles.
enum : uint32_t {
    TBSTYLE_FLAT = 0x0800,
    RBS_BANDBORDERS = 0x0400,
    RBBS_GRIPPERALWAYS = 0x0080,
    RBBS_FIXEDBMP = 0x0020,
};

class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)
public:
    BOOL CreateEx(CWnd* pParentWnd, uint32_t dwCtrlStyle, uint32_t dwStyle, CRect rcBorders,
                  UINT nID = AFX_IDW_TOOLBAR);
    // Makes the buttons of toolbar resource nIDResource.
    BOOL LoadToolBar(UINT nIDResource);
    void SetBarStyle(uint32_t dwStyle) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget) override;

private:
    std::vector<std::pair<UINT, GtkWidget*>> m_buttons;
};

class CDialogBar : public CControlBar {
    DECLARE_DYNAMIC(CDialogBar)
public:
    // The bar shows the controls of dialog template nIDTemplate.
    BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, uint32_t nStyle, UINT nID);
};

class CReBar : public CControlBar {
    DECLARE_DYNAMIC(CReBar)
public:
    BOOL Create(CWnd* pParentWnd, uint32_t dwCtrlStyle, uint32_t dwStyle, UINT nID = AFX_IDW_REBAR);
    // Moves a bar into a new band at the end; the user sizes bands by their
    // grippers.
    BOOL AddBar(CControlBar* pBar, const char* pszText = nullptr, void* pbmp = nullptr,
                uint32_t dwStyle = RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP);

private:
    std::vector<CControlBar*> m_bands;
    GtkWidget* m_pLastBand = nullptr;
};

class CStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CStatusBar)
public:
    BOOL Create(CWnd* pParentWnd, uint32_t dwStyle, UINT nID = AFX_IDW_STATUS_BAR);
    // One pane per id: ID_SEPARATOR is the message pane, others show their
    // string while their command is enabled.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
    void SetMessageText(std::string_view text) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget) override;

private:
    struct CPane {
        UINT nID;
        std::string text;
        GtkWidget* pLabel;
    };
    std::vector<CPane> m_panes;
};
