// The application: start-up, the document templates, the profile and the
// commands that belong to the program as a whole (new, open).
#pragma once

#include "cmdline.h"
#include "cmdtarget.h"
#include "profile.h"

#include <memory>
#include <string>
#include <vector>

class CDocTemplate;
class CDocument;
class CFrameWnd;
struct CResourceModule;

class CWinApp : public CCmdTarget {
public:
    // The program's resources; the application's name comes from their
    // AFX_IDS_APP_TITLE string.
    explicit CWinApp(const CResourceModule& resources);
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;
    ~CWinApp() override;

    std::string m_pszAppName;
    std::string m_pszExeName; // the program's name on the command line
    std::string m_pszRegistryKey;
    CFrameWnd* m_pMainWnd = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
    int m_argc = 0;
    char** m_argv = nullptr;

    // Before the window system starts, while the program has one thread:
    // what must be set up before any toolkit or library starts its own.
    // m_argc and m_argv hold the command line already. FALSE ends the
    // program at once with status 0: its work went elsewhere (another
    // instance of it took the start over).
    virtual BOOL InitApplication();
    // FALSE ends the program at once.
    virtual BOOL InitInstance();
    // Writes the profile; returns the exit status.
    virtual int ExitInstance();
    // Runs the window system's event loop until the main window has gone,
    // then ExitInstance.
    virtual int Run();

    void SetRegistryKey(std::string_view key);
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    void SaveStdProfileSettings();
    // The settings kept between runs (read by LoadStdProfileSettings).
    CProfile& GetProfile() { return m_profile; }
    const CRecentFileList* GetRecentFileList() const { return m_pRecentFileList.get(); }

    // The application owns the template from here on.
    void AddDocTemplate(CDocTemplate* pTemplate);
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);

    // Opens the file as the document, or only brings the window to the
    // front when it is the document's file already.
    virtual CDocument* OpenDocumentFile(const char* lpszFileName);
    virtual void AddToRecentFileList(std::string_view pathName);
    // Asks the user for a file name; false when the user cancels.
    virtual BOOL DoPromptFileName(std::string& fileName, UINT nIDSTitle, bool bOpenFileDialog,
                                  CDocTemplate* pTemplate);

    void OnFileNew();
    void OnFileOpen();
    void OnFilePrintSetup();

    // The text printed for "--help" or "--version".
    virtual std::string GetInfoText(CInfoRequest request) const;

    // The main window has gone: leave the event loop.
    virtual void OnMainWindowDestroyed();

protected:
    std::vector<std::unique_ptr<CDocTemplate>> m_templates;
    CProfile m_profile;
    std::unique_ptr<CRecentFileList> m_pRecentFileList;
    bool m_bProfileLoaded = false;
};

CWinApp* AfxGetApp();
// The application's main window (null before it is made and after it has gone).
CFrameWnd* AfxGetMainWnd();
