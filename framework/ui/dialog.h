// A modal dialog built from a dialog template. Button clicks arrive as
// commands with the button's id: IDOK runs OnOK, IDCANCEL OnCancel. Enter
// in a dialog without a default button issues IDOK; Escape and the close
// box issue IDCANCEL.
#pragma once

#include "../core/wnd.h"

#include <memory>
#include <string>

typedef struct _GtkWidget GtkWidget;

class CDataExchange {
public:
    explicit CDataExchange(bool bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate) {}
    bool m_bSaveAndValidate;
};

struct CDialogPeer;

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Runs the dialog until EndDialog; returns its result, or -1 when the
    // template cannot be found.
    virtual int DoModal();
    void EndDialog(int nResult);

    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    std::string GetDlgItemText(UINT nID) const;
    void GetDlgItemText(UINT nID, std::string& rString) const { rString = GetDlgItemText(nID); }
    // The widget of control nID while the dialog runs (for tests and subclasses).
    GtkWidget* GetDlgItem(UINT nID) const;

protected:
    virtual BOOL OnInitDialog();
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual void OnOK();
    virtual void OnCancel();

    DECLARE_MESSAGE_MAP()

private:
    friend struct CDialogPeer;
    UINT m_nIDHelp;
    std::unique_ptr<CDialogPeer> m_pPeer;
};
