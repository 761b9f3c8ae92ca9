#include "trelvanedoc.h"

#include "framework/core/archive.h"

IMPLEMENT_DYNCREATE(CTrelvaneDoc, CDocument)

BEGIN_MESSAGE_MAP(CTrelvaneDoc, CDocument)
END_MESSAGE_MAP()

CTrelvaneDoc::CTrelvaneDoc() = default;

CTrelvaneDoc::~CTrelvaneDoc() = default;

BOOL CTrelvaneDoc::OnNewDocument() {
    return CDocument::OnNewDocument();
}

void CTrelvaneDoc::Serialize(CArchive& ar) {
    // The document has nothing to store or load: its file stays empty.
    (void)ar;
}

void CTrelvaneDoc::AssertValid() const {
    CDocument::AssertValid();
}

void CTrelvaneDoc::Dump(CDumpContext& dc) const {
    CDocument::Dump(dc);
}
