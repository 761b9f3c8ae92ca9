#include "trelvane.h"

#include "aboutdlg.h"
#include "browser/browsercontrol.h"
#include "frame/mainfrm.h"
#include "framework/core/doctemplate.h"
#include "res/resource.h"
#include "res/trelvane_rc.h"
#include "trelvanedoc.h"
#include "view/trelvaneview.h"

BEGIN_MESSAGE_MAP(CTrelvaneApp, CWinApp)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
ON_COMMAND(ID_FILE_NEW, OnFileNew)
ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
ON_COMMAND(ID_FILE_PRINT_SETUP, OnFilePrintSetup)
END_MESSAGE_MAP()

CTrelvaneApp::CTrelvaneApp() : CWinApp(TrelvaneResources()) {
    m_pszExeName = "trelvane";
}

CTrelvaneApp::~CTrelvaneApp() = default;

// The one application object.
CTrelvaneApp theApp;

void CTrelvaneApp::InitApplication() {
    browser::PrepareEngine();
}

BOOL CTrelvaneApp::InitInstance() {
    browser::InstallBrowserControl();
    SetRegistryKey("Local AppWizard-Generated Applications");
    LoadStdProfileSettings(4);

    AddDocTemplate(new CSingleDocTemplate(IDR_MAIN, RUNTIME_CLASS(CTrelvaneDoc),
                                          RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CTrelvaneView)));

    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    if (!ProcessShellCommand(cmdInfo))
        return FALSE;
    if (!m_pMainWnd)
        return FALSE;

    m_pMainWnd->ShowWindow(SW_SHOW);
    m_pMainWnd->UpdateWindow();
    return TRUE;
}

int CTrelvaneApp::ExitInstance() {
    browser::CancelDownloads();
    return CWinApp::ExitInstance();
}

void CTrelvaneApp::OnAppAbout() {
    CAboutDialog aboutDlg;
    aboutDlg.DoModal();
}
