// The user-interface side of the application: the event loop, the file
// dialogs and print setup.
#include "../core/afxres.h"
#include "../core/doctemplate.h"
#include "../core/framewnd.h"
#include "../core/gptr.h"
#include "../core/resources.h"
#include "../core/winapp.h"
#include "downloads.h"
#include "idle.h"
#include "messagebox_gtk.h"

#include <gtk/gtk.h>

int CWinApp::Run() {
    if (m_pMainWnd)
        gtk_main();
    AfxCancelDownloads();
    return ExitInstance();
}

void CWinApp::OnMainWindowDestroyed() {
    if (gtk_main_level() > 0)
        gtk_main_quit();
}

BOOL CWinApp::DoPromptFileName(std::string& fileName, UINT nIDSTitle, bool bOpenFileDialog,
                               CDocTemplate* pTemplate) {
    (void)pTemplate;
    GtkWindow* parent = m_pMainWnd && m_pMainWnd->m_hWnd ? GTK_WINDOW(m_pMainWnd->m_hWnd) : nullptr;
    const std::string title = AfxLoadString(nIDSTitle);
    GtkWidget* dialog = gtk_file_chooser_dialog_new(
        title.c_str(), parent,
        bOpenFileDialog ? GTK_FILE_CHOOSER_ACTION_OPEN : GTK_FILE_CHOOSER_ACTION_SAVE, "取消",
        GTK_RESPONSE_CANCEL, bOpenFileDialog ? "打开(_O)" : "保存(_S)", GTK_RESPONSE_ACCEPT,
        nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    // The one document type has no extension of its own: every file is offered.
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, AfxLoadString(AFX_IDS_ALLFILTER).c_str());
    gtk_file_filter_add_pattern(filter, "*");
    gtk_file_chooser_add_filter(chooser, filter);
    if (!bOpenFileDialog) {
        gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
        if (!fileName.empty() && g_path_is_absolute(fileName.c_str()))
            gtk_file_chooser_set_filename(chooser, fileName.c_str());
        else
            gtk_file_chooser_set_current_name(chooser, fileName.c_str());
    }
    const bool bAccepted = gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT;
    if (bAccepted) {
        CGCharPtr name(gtk_file_chooser_get_filename(chooser));
        if (name)
            fileName = name.get();
    }
    gtk_widget_destroy(dialog);
    return bAccepted && !fileName.empty();
}

void CWinApp::OnFilePrintSetup() {
    GtkWindow* parent = m_pMainWnd && m_pMainWnd->m_hWnd ? GTK_WINDOW(m_pMainWnd->m_hWnd) : nullptr;
    static CGObjectPtr<GtkPageSetup> s_pageSetup;
    s_pageSetup.reset(gtk_print_run_page_setup_dialog(parent, s_pageSetup.get(), nullptr));
}

int AfxWinMain(int argc, char** argv) {
    CWinApp* pApp = AfxGetApp();
    if (!pApp)
        return 1;
    g_set_prgname("trelvane");
    if (const CInfoRequest request = AfxGetInfoRequest(argc, argv); request != CInfoRequest::None) {
        // Answered without a display.
        fputs(pApp->GetInfoText(request).c_str(), stdout);
        return 0;
    }
    gtk_init(&argc, &argv);
    pApp->m_argc = argc;
    pApp->m_argv = argv;
    AfxInstallGtkMessageBoxes();
    AfxInstallIdleHandler();
    if (!pApp->InitInstance()) {
        pApp->ExitInstance();
        return 1;
    }
    return pApp->Run();
}
