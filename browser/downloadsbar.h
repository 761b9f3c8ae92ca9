// The downloads bar. When a download starts, a bar shows between the page
// and the status bar of the main window, with a row for each download of
// this run: its name, then its progress ("45%", or the amount so far when
// the size is unknown) or its state. A running download's row has "取消";
// a finished one's "打开" and "打开所在文件夹" (openfile); a failed one's
// says why, as the failure box does. Only the newest rows are shown, the
// bar saying how many more there were, so a page that floods downloads
// cannot make it grow. Its close button hides it; Ctrl+Shift+Y shows it
// again.
//
// It is a GtkInfoBar (its close button answers GTK_RESPONSE_CLOSE) in a
// box named "下载栏" for the screen reader, like the other bars below the
// page; it shows what the download list tells it.
#pragma once

#include "browser/rules/downloadlist.h"

#include <deque>
#include <functional>
#include <gtk/gtk.h>
#include <memory>
#include <string>

namespace browser {

class CDownloadsBar final : public CDownloadListener {
public:
    // Where the bar goes is its owner's: PLACE puts it below the page when
    // it is first shown (false when it cannot), FOCUSPAGE gives the page
    // the focus back when the bar is closed from inside.
    CDownloadsBar(CDownloadList& list, std::function<bool(GtkWidget* pBar)> place,
                  std::function<void()> focusPage);
    ~CDownloadsBar();
    CDownloadsBar(const CDownloadsBar&) = delete;
    CDownloadsBar& operator=(const CDownloadsBar&) = delete;

    // The bar on screen, made the first time.
    void Show();
    void Hide();

    // A key pressed in the page's window: Ctrl+Shift+Y shows the bar (true:
    // taken).
    bool OnWindowKey(const GdkEventKey* event);

    void OnDownloadAdded(const CDownloadItem& item) override;
    void OnDownloadChanged(const CDownloadItem& item) override;
    void OnDownloadFinished(const CDownloadItem& item) override;
    void OnDownloadFailed(const CDownloadItem& item) override;

private:
    struct CRow {
        CDownloadId nId = 0;
        std::string strName;
        CDownloadState state = CDownloadState::running;
        std::string strText; // what the row says of it
        std::string strPath; // where it was saved, once done
        // Its widgets, while the bar is made.
        GtkWidget* pBox = nullptr;
        GtkWidget* pName = nullptr;
        GtkWidget* pState = nullptr;
        GtkWidget* pCancel = nullptr;
        GtkWidget* pOpen = nullptr;
        GtkWidget* pShow = nullptr;
    };
    using CRowAction = void (CDownloadsBar::*)(CRow&);

    CDownloadList& m_list;
    std::function<bool(GtkWidget*)> m_fnPlace;
    std::function<void()> m_fnFocusPage;
    std::deque<CRow> m_rows;     // the newest last
    unsigned m_nHidden = 0;      // older rows no longer shown
    GtkWidget* m_pBar = nullptr; // made when first shown
    GtkWidget* m_pRows = nullptr;
    GtkWidget* m_pMore = nullptr;
    // Held while the bar lives, for answers that come later.
    std::shared_ptr<CDownloadsBar*> m_pAlive = std::make_shared<CDownloadsBar*>(this);

    bool Make();
    void Forget();
    void UpdateMore();
    CRow* Find(CDownloadId nId);
    void Set(const CDownloadItem& item, std::string text);
    GtkWidget* RowButton(std::string_view text, const CRow& row, CRowAction action);
    void MakeRow(CRow& row);
    void Refresh(CRow& row);
    void CancelRow(CRow& row);
    void OpenRow(CRow& row);
    void ShowRow(CRow& row);
};

} // namespace browser
