#include "winapp.h"

#include "afxres.h"
#include "doctemplate.h"
#include "document.h"
#include "framewnd.h"
#include "resources.h"
#include "view.h"
#include "windowsystem.h"

namespace {
CWinApp* g_pApp = nullptr;
constexpr const char* kRecentFileSection = "Recent File List";
constexpr const char* kRecentFileEntry = "File%d";
} // namespace

CFrameWnd* AfxGetMainWnd() {
    CWinApp* pApp = AfxGetApp();
    return pApp ? pApp->m_pMainWnd : nullptr;
}

CWinApp* AfxGetApp() {
    return g_pApp;
}

CWinApp::CWinApp(const CResourceModule& resources) {
    AfxSetResourceHandle(&resources);
    m_pszAppName = AfxLoadString(AFX_IDS_APP_TITLE);
    g_pApp = this;
}

CWinApp::~CWinApp() {
    m_templates.clear();
    if (g_pApp == this)
        g_pApp = nullptr;
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

int CWinApp::Run() {
    if (CWindowSystem* pSystem = AfxGetWindowSystem(); pSystem && m_pMainWnd)
        pSystem->RunEventLoop();
    return ExitInstance();
}

void CWinApp::OnMainWindowDestroyed() {
    if (CWindowSystem* pSystem = AfxGetWindowSystem())
        pSystem->QuitEventLoop();
}

BOOL CWinApp::InitApplication() {
    return TRUE;
}

int CWinApp::ExitInstance() {
    SaveStdProfileSettings();
    return 0;
}

void CWinApp::SetRegistryKey(std::string_view key) {
    m_pszRegistryKey = key;
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU) {
    m_profile.Load(CProfile::DefaultPath(m_pszRegistryKey, m_pszAppName));
    m_bProfileLoaded = true;
    if (nMaxMRU != 0) {
        m_pRecentFileList = std::make_unique<CRecentFileList>(kRecentFileSection, kRecentFileEntry,
                                                              static_cast<int>(nMaxMRU));
        m_pRecentFileList->ReadList(m_profile);
    }
}

void CWinApp::SaveStdProfileSettings() {
    if (!m_bProfileLoaded)
        return;
    if (m_pRecentFileList)
        m_pRecentFileList->WriteList(m_profile);
    m_profile.Save();
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) {
    m_templates.emplace_back(pTemplate);
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) {
    rCmdInfo.ParseCommandLine(m_argc, m_argv);
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo) {
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::fileNew:
        OnFileNew();
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::fileOpen:
        return OpenDocumentFile(rCmdInfo.m_strFileName.c_str()) != nullptr;
    case CCommandLineInfo::fileNothing:
        break;
    }
    return TRUE;
}

CDocument* CWinApp::OpenDocumentFile(const char* lpszFileName) {
    if (m_templates.empty())
        return nullptr;
    CDocTemplate* pTemplate = m_templates.front().get();
    const std::string fullPath = AfxResolveDocumentPath(lpszFileName);
    if (CDocument* pOpen = pTemplate->FindDocumentForFile(fullPath.c_str())) {
        // Already the document: only bring its window forward.
        if (!pOpen->GetViews().empty()) {
            if (CFrameWnd* pFrame = pOpen->GetViews().front()->GetParentFrame())
                pFrame->ActivateFrame();
        }
        return pOpen;
    }
    return pTemplate->OpenDocumentFile(fullPath.c_str());
}

void CWinApp::AddToRecentFileList(std::string_view pathName) {
    if (m_pRecentFileList)
        m_pRecentFileList->Add(pathName);
}

BOOL CWinApp::DoPromptFileName(std::string& fileName, UINT nIDSTitle, bool bOpenFileDialog,
                               CDocTemplate* pTemplate) {
    (void)pTemplate; // the one document type has no extension of its own
    CWindowSystem* pSystem = AfxGetWindowSystem();
    if (!pSystem)
        return FALSE;
    HWND hOwner = m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr;
    return pSystem->PromptFileName(fileName, AfxLoadString(nIDSTitle), bOpenFileDialog, hOwner) &&
           !fileName.empty();
}

void CWinApp::OnFilePrintSetup() {
    if (CWindowSystem* pSystem = AfxGetWindowSystem())
        pSystem->PrintSetup(m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr);
}

void CWinApp::OnFileNew() {
    if (!m_templates.empty())
        m_templates.front()->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen() {
    std::string newName;
    if (!DoPromptFileName(newName, AFX_IDS_OPENFILE, true, nullptr))
        return;
    OpenDocumentFile(newName.c_str());
}

std::string CWinApp::GetInfoText(CInfoRequest request) const {
    const CVersionResource* pVersion = AfxGetResourceHandle().version;
    std::string version;
    if (pVersion) {
        const auto* v = pVersion->fileVersion;
        version = std::to_string(v[0]) + "." + std::to_string(v[1]) + "." + std::to_string(v[2]) +
                  "." + std::to_string(v[3]);
    }
    auto field = [&](std::string_view key) {
        return pVersion ? std::string(pVersion->GetString(key)) : std::string();
    };
    if (request == CInfoRequest::version) {
        std::string text = m_pszAppName + " " + version + "\n" + field("FileDescription") + "\n";
        if (const std::string notice = field("LegalCopyright"); !notice.empty())
            text += notice + "\n";
        return text;
    }
    return "用法：" + m_pszExeName + " [文件]\n" + field("ProductName") + " " + version +
           "\n\n  文件         作为文档打开的文件；不给出时新建文档\n"
           "  --help       显示本帮助并退出\n"
           "  --version    显示版本信息并退出\n";
}
