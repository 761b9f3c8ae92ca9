// The dialog in which the user types a home page address; 确定 (or Enter)
// stores it as the home page record.
#pragma once

#include "framework/ui/dialog.h"

#include <string>

class CDlgAddress : public CDialog {
public:
    CDlgAddress();
    ~CDlgAddress() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnClickedAddressOk();

    DECLARE_MESSAGE_MAP()

private:
    std::string m_strAddress;
};
