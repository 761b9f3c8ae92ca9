// A document: the data behind the views of one frame, its title and the
// file it belongs to.
#pragma once

#include "cmdtarget.h"

#include <string>
#include <string_view>
#include <vector>

class CArchive;
class CDocTemplate;
class CFileException;
class CView;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument() = default;
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;
    ~CDocument() override;

    const std::string& GetTitle() const { return m_strTitle; }
    // Sets the title and brings the captions of the document's frames up to date.
    virtual void SetTitle(std::string_view title);
    const std::string& GetPathName() const { return m_strPathName; }
    // Makes path the document's file; the title becomes the file's title.
    virtual void SetPathName(std::string_view path, bool bAddToMRU = true);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    void AddView(CView* pView);
    void RemoveView(CView* pView);
    const std::vector<CView*>& GetViews() const { return m_viewList; }
    // Brings the captions of the frames showing this document up to date.
    void UpdateFrameCounts();

    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(const char* lpszPathName);
    virtual BOOL OnSaveDocument(const char* lpszPathName);
    virtual void OnCloseDocument();
    virtual void DeleteContents() {}
    virtual void Serialize(CArchive& ar);

    // Saves under lpszPathName, or asks for a name when it is null.
    virtual BOOL DoSave(const char* lpszPathName, bool bReplace = true);
    // Saves to the document's file, asking for a name when there is none or
    // the file cannot be written (read-only, or gone).
    virtual BOOL DoFileSave();
    virtual void ReportSaveLoadException(const char* lpszPathName, const CFileException* e,
                                         bool bSaving, UINT nIDPDefault);

    bool OnCmdMsg(UINT nID, int nCode, void* pExtra) override;

    void Dump(CDumpContext& dc) const override;

protected:
    void OnFileClose();
    void OnFileSave();
    void OnFileSaveAs();

    DECLARE_MESSAGE_MAP()

private:
    friend class CDocTemplate;
    std::string m_strTitle;
    std::string m_strPathName;
    CDocTemplate* m_pDocTemplate = nullptr;
    std::vector<CView*> m_viewList;
};
