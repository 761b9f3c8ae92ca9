// The document: it carries no data of its own, only the title the view
// gives it from the page on display.
#pragma once

#include "framework/core/document.h"

class CTrelvaneDoc : public CDocument {
    DECLARE_DYNCREATE(CTrelvaneDoc)
public:
    CTrelvaneDoc();
    ~CTrelvaneDoc() override;

    void Serialize(CArchive& ar) override;
    void AssertValid() const override;
    void Dump(CDumpContext& dc) const override;
    BOOL OnNewDocument() override;

protected:
    DECLARE_MESSAGE_MAP()
};
