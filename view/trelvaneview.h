// The browser view: the home address, the navigation commands and the
// caption that follows the page on display.
#pragma once

#include "framework/ui/htmlview.h"

#include <string>

class CTrelvaneDoc;

class CTrelvaneView : public CHtmlView {
    DECLARE_DYNCREATE(CTrelvaneView)
public:
    CTrelvaneView();
    ~CTrelvaneView() override;

    CTrelvaneDoc* GetDocument() const;

    // The page the first view loads in place of the home page (an address
    // given on the command line); the views after it load the home page.
    static void SetStartAddress(std::string_view address);

    void AssertValid() const override;
    void Dump(CDumpContext& dc) const override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    void OnDocumentComplete(std::string_view url) override;

protected:
    void OnNavBack();
    void OnNavForward();
    void OnNavGoHome();
    void OnNavRefresh();
    // A fixed shopping destination: a row of the destination table.
    void OnDestination(UINT nID);

    DECLARE_MESSAGE_MAP()

private:
    std::string m_strHomeAddress;
};
