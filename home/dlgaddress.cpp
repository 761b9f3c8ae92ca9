#include "dlgaddress.h"

#include "browser/rules/address.h"
#include "framework/core/messagebox.h"
#include "homerecord.h"
#include "res/resource.h"

BEGIN_MESSAGE_MAP(CDlgAddress, CDialog)
ON_COMMAND(IDC_ADDRESS_OK, OnClickedAddressOk)
// Enter in the edit box saves too, rather than closing without saving.
ON_COMMAND(IDOK, OnClickedAddressOk)
END_MESSAGE_MAP()

CDlgAddress::CDlgAddress() : CDialog(IDD_ADDRESS) {}

CDlgAddress::~CDlgAddress() = default;

void CDlgAddress::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
}

void CDlgAddress::OnClickedAddressOk() {
    GetDlgItemText(IDC_ADDRESS_EDIT, m_strAddress);
    // An address that would run in the page on screen or read local files
    // is never stored; the dialog stays open for another.
    if (!browser::IsNavigableHomeAddress(m_strAddress)) {
        AfxMessageBox(HOME_ADDRESS_REFUSED_TEXT, MB_ICONSTOP);
        return;
    }
    try {
        WriteHomeRecord(m_strAddress);
    } catch (const CHomeAddressEncodingError&) {
        AfxMessageBox("该地址含有无法保存的字符，请只使用英文字母、数字、标点和简体中文。",
                      MB_ICONSTOP);
        return;
    }
    // A file error leaves the dialog open; the command handler reports it.
    OnOK();
}
