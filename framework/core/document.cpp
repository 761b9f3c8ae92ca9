/*
 * Keeps a document's title, path and views, and carries the file commands to loading, saving and
 * closing. AddView and RemoveView keep the view list and each view's back pointer in step, and
 * title changes travel over that list to the frames' captions. Save and Save As both end in
 * DoSave, which settles the name, calls OnSaveDocument and adopts the name only on success. File
 * errors from loading and saving meet in ReportSaveLoadException, which shows the message.
 */
#include "document.h"

#include "afxres.h"
#include "archive.h"
#include "doctemplate.h"
#include "file.h"
#include "framewnd.h"
#include "messagebox.h"
#include "resources.h"
#include "view.h"
#include "winapp.h"

#include <algorithm>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
ON_COMMAND(ID_FILE_SAVE, OnFileSave)
ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

CDocument::~CDocument() {
    // A view may outlive its document, so its back pointer is cleared rather than left pointing at
    // a deleted object.
    for (CView* pView : m_viewList)
        pView->m_pDocument = nullptr;
}

void CDocument::SetTitle(std::string_view title) {
    m_strTitle = title;
    UpdateFrameCounts();
}

void CDocument::SetPathName(std::string_view path, bool bAddToMRU) {
    // Stored as a full path, so a later change of the current directory does not change which file
    // is meant.
    m_strPathName = AfxFullPath(path);
    SetTitle(AfxGetFileTitle(m_strPathName));
    if (bAddToMRU) {
        if (CWinApp* pApp = AfxGetApp())
            pApp->AddToRecentFileList(m_strPathName);
    }
}

void CDocument::AddView(CView* pView) {
    m_viewList.push_back(pView);
    pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView) {
    std::erase(m_viewList, pView);
    pView->m_pDocument = nullptr;
}

void CDocument::UpdateFrameCounts() {
    for (CView* pView : m_viewList) {
        if (CFrameWnd* pFrame = pView->GetParentFrame())
            pFrame->OnUpdateFrameTitle(true);
    }
}

// Leaves the title alone; CSingleDocTemplate sets the default one just before this call.
BOOL CDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.clear();
    return TRUE;
}

BOOL CDocument::OnOpenDocument(const char* lpszPathName) {
    CFile file;
    CFileException fe;
    if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &fe)) {
        ReportSaveLoadException(lpszPathName, &fe, false, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    // The contents are dropped only once the file is open, so a failed open leaves the document
    // untouched. A failure while reading comes too late for that, and the handler below clears
    // what was partly loaded.
    DeleteContents();
    try {
        // A file of zero length holds no archive to read, so Serialize is skipped and the document
        // stays as DeleteContents left it.
        if (file.GetLength() != 0) {
            CArchive loadArchive(&file, CArchive::load);
            Serialize(loadArchive);
        }
        file.Close();
    } catch (const CFileException& e) {
        DeleteContents();
        ReportSaveLoadException(lpszPathName, &e, false, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    return TRUE;
}

BOOL CDocument::OnSaveDocument(const char* lpszPathName) {
    // The document is written to memory first and then replaces the file in
    // one step, so a failed save leaves the old file whole.
    try {
        CArchive saveArchive(nullptr, CArchive::store);
        Serialize(saveArchive);
        AfxReplaceFile(lpszPathName, {});
    } catch (const CFileException& e) {
        ReportSaveLoadException(lpszPathName, &e, true, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    return TRUE;
}

void CDocument::OnCloseDocument() {
    // Walks a copy, because destroying a frame can take views out of m_viewList and upset the
    // loop.
    for (CView* pView : std::vector<CView*>(m_viewList)) {
        if (CFrameWnd* pFrame = pView->GetParentFrame())
            pFrame->DestroyWindow();
    }
}

void CDocument::Serialize(CArchive& ar) {
    (void)ar;
}

BOOL CDocument::DoSave(const char* lpszPathName, bool bReplace) {
    // A null or empty name leads to the prompt, which starts from the current path or, when
    // replacing, from the title: "Plan 2/3" is proposed as "Plan". Cancelling the prompt returns
    // FALSE before anything is saved.
    std::string newName = lpszPathName ? lpszPathName : "";
    if (newName.empty()) {
        newName = m_strPathName;
        if (bReplace && newName.empty()) {
            // Propose the title, cut before the first character that cannot
            // stand in a file name.
            newName = m_strTitle.substr(0, m_strTitle.find_first_of(" #%;/\\"));
        }
        CWinApp* pApp = AfxGetApp();
        if (!pApp || !pApp->DoPromptFileName(newName, AFX_IDS_SAVEFILE, false, GetDocTemplate()))
            return FALSE;
    }
    if (!OnSaveDocument(newName.c_str()))
        return FALSE;
    // Without bReplace the document keeps its old path and title after the save.
    if (bReplace)
        SetPathName(newName);
    return TRUE;
}

BOOL CDocument::DoFileSave() {
    if (m_strPathName.empty() || ::access(m_strPathName.c_str(), W_OK) != 0)
        return DoSave(nullptr);
    return DoSave(m_strPathName.c_str());
}

void CDocument::ReportSaveLoadException(const char* lpszPathName, const CFileException* e,
                                        bool bSaving, UINT nIDPDefault) {
    (void)bSaving;
    std::string prompt;
    if (e) {
        // Works on a copy, as e is const. Errors from reading or asking the length carry no file
        // name, so the path is filled in for the message. nIDPDefault serves only when there is no
        // exception.
        CFileException named = *e;
        if (named.m_strFileName.empty() && lpszPathName)
            named.m_strFileName = AfxFullPath(lpszPathName);
        prompt = named.GetErrorMessage();
    } else {
        prompt = AfxLoadString(nIDPDefault);
    }
    AfxMessageBox(prompt, MB_ICONEXCLAMATION);
}

// The document's own handlers come first, then the template's; without a template an unhandled
// command returns false.
bool CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra) {
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra))
        return true;
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra);
}

void CDocument::OnFileClose() {
    // Destroying the frame can end in the template deleting this document, so no member may be
    // used after this call.
    OnCloseDocument();
}
void CDocument::OnFileSave() {
    DoFileSave();
}
void CDocument::OnFileSaveAs() {
    DoSave(nullptr);
}

void CDocument::Dump(CDumpContext& dc) const {
    CCmdTarget::Dump(dc);
    dc << "title = " << m_strTitle << "\npath = " << m_strPathName << '\n';
}
