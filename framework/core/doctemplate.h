// A document template binds a document class to the frame and view classes
// that show it, and runs the new-document and open-document paths.
#pragma once

#include "cmdtarget.h"

#include <memory>
#include <string>

class CDocument;
class CFrameWnd;
class CView;

// What a frame needs to create its view for a document.
struct CCreateContext {
    const CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    class CDocTemplate* m_pNewDocTemplate = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

class CDocTemplate : public CCmdTarget {
    DECLARE_DYNAMIC(CDocTemplate)
public:
    // The fields of the document string, separated by newlines.
    enum DocStringIndex {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName,
    };

    CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                 const CRuntimeClass* pViewClass);
    CDocTemplate(const CDocTemplate&) = delete;
    CDocTemplate& operator=(const CDocTemplate&) = delete;

    bool GetDocString(std::string& rString, DocStringIndex index) const;

    virtual CDocument* CreateNewDocument();
    virtual CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
    virtual void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, bool bMakeVisible = true);
    virtual void SetDefaultTitle(CDocument* pDocument);

    // Opens lpszPathName as the document, or makes a new document when it is
    // null. Returns the document, or null after reporting the failure.
    virtual CDocument* OpenDocumentFile(const char* lpszPathName, bool bMakeVisible = true) = 0;
    // The document showing this file, if any: the same file, not only the
    // same name.
    virtual CDocument* FindDocumentForFile(const char* lpszPathName) const = 0;

protected:
    void AttachDocument(CDocument* pDoc);

    UINT m_nIDResource;
    const CRuntimeClass* m_pDocClass;
    const CRuntimeClass* m_pFrameClass;
    const CRuntimeClass* m_pViewClass;
    std::string m_strDocStrings;
};

// A template for one document at a time, shown in the main frame.
class CSingleDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CSingleDocTemplate)
public:
    using CDocTemplate::CDocTemplate;
    ~CSingleDocTemplate() override;

    CDocument* OpenDocumentFile(const char* lpszPathName, bool bMakeVisible = true) override;
    CDocument* FindDocumentForFile(const char* lpszPathName) const override;
    CDocument* GetDocument() const { return m_pOnlyDoc.get(); }
    // Called when the frame showing the document goes away.
    void OnFrameDestroyed(CFrameWnd* pFrame);

private:
    std::unique_ptr<CDocument> m_pOnlyDoc;
};

// True when both paths name the same file (same device and inode), or,
// when either cannot be examined, the same canonical path.
bool AfxIsSameFile(const char* lpszPath1, const char* lpszPath2);
