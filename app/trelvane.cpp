#include "trelvane.h"

#include "aboutdlg.h"
#include "browser/browsercontrol.h"
#include "browser/rules/startaddress.h"
#include "browser/websearch.h"
#include "frame/mainfrm.h"
#include "framework/core/doctemplate.h"
#include "res/resource.h"
#include "res/trelvane_rc.h"
#include "trelvane_settings.h"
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

BOOL CTrelvaneApp::InitApplication() {
    // A Trelvane already running for this user takes a web address or a
    // plain start over: this one has nothing more to do.
    if (browser::JoinRunningSession(m_argc, m_argv))
        return FALSE;
    browser::PrepareEngine();
    return TRUE;
}

BOOL CTrelvaneApp::InitInstance() {
    browser::InstallBrowserControl();
    browser::SetSearchAddress(TRELVANE_SEARCH_ADDRESS);
    SetRegistryKey("Local AppWizard-Generated Applications");
    LoadStdProfileSettings(4);

    AddDocTemplate(new CSingleDocTemplate(IDR_MAIN, RUNTIME_CLASS(CTrelvaneDoc),
                                          RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CTrelvaneView)));

    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    // A web address in place of a document: a new document whose page is
    // that address instead of the home page.
    if (cmdInfo.m_nShellCommand == CCommandLineInfo::fileOpen &&
        browser::IsWebAddressArgument(m_argv[1])) {
        CTrelvaneView::SetStartAddress(m_argv[1]);
        cmdInfo.m_nShellCommand = CCommandLineInfo::fileNew;
        cmdInfo.m_strFileName.clear();
    }
    if (!ProcessShellCommand(cmdInfo))
        return FALSE;
    if (!m_pMainWnd)
        return FALSE;

    m_pMainWnd->ShowWindow(SW_SHOW);
    m_pMainWnd->UpdateWindow();
    return TRUE;
}

int CTrelvaneApp::ExitInstance() {
    browser::LeaveSession();
    browser::CancelDownloads();
    return CWinApp::ExitInstance();
}

std::string CTrelvaneApp::GetInfoText(CInfoRequest request) const {
    std::string text = CWinApp::GetInfoText(request);
    if (request != CInfoRequest::help)
        return text;
    // The usage names the document; a web address may take its place.
    constexpr std::string_view kDocumentOnly = " [文件]";
    if (const size_t at = text.find(kDocumentOnly); at != std::string::npos)
        text.replace(at, kDocumentOnly.size(), " [文件 | 网址]");
    if (const size_t at = text.find("  --help"); at != std::string::npos)
        text.insert(at, "  网址         以 http:// 或 https:// 开头的网址：打开该网页，代替主页；\n"
                        "               已有 Trelvane 运行时，在它的新窗口中打开\n");
    return text;
}

void CTrelvaneApp::OnAppAbout() {
    CAboutDialog aboutDlg;
    aboutDlg.DoModal();
}
