// The user-interface side of the application: the event loop, the file
// dialogs and print setup.
#include "../core/afxres.h"
#include "../core/resources.h"
#include "../core/winapp.h"
#include "gobjectptr.h"
#include "idle.h"
#include "messagebox_gtk.h"
#include "widget.h"
#include "windowsystem_gtk.h"
#include "winmain.h"

void CGtkWindowSystem::RunEventLoop() {
    gtk_main();
}

void CGtkWindowSystem::QuitEventLoop() {
    if (gtk_main_level() > 0)
        gtk_main_quit();
}

bool CGtkWindowSystem::PromptFileName(std::string& fileName, std::string_view titleText,
                                      bool bOpenFileDialog, HWND hOwner) {
    GtkWindow* parent = hOwner ? GTK_WINDOW(AfxGetWidget(hOwner)) : nullptr;
    const std::string title(titleText);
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
    return bAccepted;
}

void CGtkWindowSystem::PrintSetup(HWND hOwner) {
    GtkWindow* parent = hOwner ? GTK_WINDOW(AfxGetWidget(hOwner)) : nullptr;
    static CGObjectPtr<GtkPageSetup> s_pageSetup;
    s_pageSetup.reset(gtk_print_run_page_setup_dialog(parent, s_pageSetup.get(), nullptr));
}

int AfxWinMain(int argc, char** argv) {
    CWinApp* pApp = AfxGetApp();
    if (!pApp)
        return 1;
    if (pApp->m_pszExeName.empty() && argc > 0 && argv[0]) {
        CGCharPtr name(g_path_get_basename(argv[0]));
        pApp->m_pszExeName = name.get();
    }
    g_set_prgname(pApp->m_pszExeName.c_str());
    if (const CInfoRequest request = AfxGetInfoRequest(argc, argv); request != CInfoRequest::none) {
        // Answered without a display.
        fputs(pApp->GetInfoText(request).c_str(), stdout);
        return 0;
    }
    pApp->m_argc = argc;
    pApp->m_argv = argv;
    if (!pApp->InitApplication())
        return 0;
    gtk_init(&argc, &argv);
    static CGtkWindowSystem s_windowSystem;
    AfxSetWindowSystem(&s_windowSystem);
    // The toolkit has taken its own options out.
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
