#include "browser/downloads.h"

#include "browser/downloadfailures.h"
#include "browser/downloadlimit.h"
#include "browser/rules/downloadfile.h"
#include "browser/rules/downloadname.h"
#include "browser/rules/downloadtexts.h"
#include "framework/ui/gobjectptr.h"

#include <cerrno>
#include <list>
#include <memory>
#include <string>
#include <unistd.h>

namespace browser {

namespace {

// What the engine adds to a download's destination for the file it writes
// until the download is complete.
constexpr const char* kEngineSuffix = ".wkdownload";

// Room a download needs when the engine could not write it: the whole
// file when its size is known, else what came so far and a little more.
constexpr guint64 kUnknownSizeRoom = guint64{1024} * 1024;

class CDownload;
std::list<std::unique_ptr<CDownload>>& Downloads() {
    static std::list<std::unique_ptr<CDownload>> s_downloads;
    return s_downloads;
}

CDownload* FindDownload(WebKitDownload* pDownload);

class CDownload {
public:
    explicit CDownload(WebKitDownload* pDownload)
        : m_download(WEBKIT_DOWNLOAD(g_object_ref(pDownload))) {
        g_signal_connect(pDownload, "decide-destination", G_CALLBACK(OnDecideDestination), this);
        g_signal_connect(pDownload, "notify::estimated-progress", G_CALLBACK(OnProgress), this);
        g_signal_connect(pDownload, "failed", G_CALLBACK(OnFailed), this);
        g_signal_connect(pDownload, "finished", G_CALLBACK(OnFinished), this);
    }
    ~CDownload() { g_signal_handlers_disconnect_by_data(m_download.get(), this); }

    WebKitDownload* Get() const { return m_download.get(); }

    // Stops it, and what it wrote goes.
    void Cancel() {
        m_bEnded = true;
        webkit_download_cancel(m_download.get());
        RemoveTemporaryFile();
    }

    // The user's "取消": stopped, and the list says so.
    void CancelByUser() {
        if (m_bEnded)
            return;
        Cancel();
        DownloadList().SetCancelled(m_nId);
    }

private:
    CGObjectPtr<WebKitDownload> m_download;
    std::string m_strName; // the safe name it is saved under
    std::string m_strDir;
    std::string m_strTemp; // the file the engine writes, ours
    CUniqueFd m_heldTemp;  // holds m_strTemp locked: it is no leftover
    bool m_bEnded = false; // failed, cancelled or reported already
    CDownloadId m_nId = 0; // in the download list, once allowed

    // Ours, and the one the engine writes first beside it (".wkdownload"),
    // which it would otherwise leave when the program ends meanwhile.
    void RemoveTemporaryFile() {
        if (!m_strTemp.empty()) {
            ::unlink(m_strTemp.c_str());
            ::unlink((m_strTemp + kEngineSuffix).c_str());
        }
        m_strTemp.clear();
        m_heldTemp.Reset();
    }

    void Fail(CDownloadFailure failure, int nErrno) {
        m_bEnded = true;
        RemoveTemporaryFile();
        DownloadList().SetFailed(m_nId, DownloadFailureText(m_strName, failure, nErrno, m_strDir));
    }

    // Done with it: it forgets itself.
    void Forget() {
        auto& list = Downloads();
        list.remove_if([this](const std::unique_ptr<CDownload>& p) { return p.get() == this; });
    }

    // Whether the page may download it is decided first, maybe later (the
    // engine waits: the destination may be set after this returns).
    static gboolean OnDecideDestination(WebKitDownload* pDownload, const char* suggested,
                                        gpointer self) {
        auto* p = static_cast<CDownload*>(self);
        p->m_strName = SafeDownloadName(suggested ? suggested : "");
        AdmitDownload(pDownload, [pDownload](bool bAllowed) {
            // Looked up again: it may have ended while it waited.
            if (CDownload* pWaiting = FindDownload(pDownload))
                pWaiting->Proceed(bAllowed);
        });
        return TRUE;
    }

    void Proceed(bool bAllowed) {
        if (m_bEnded)
            return;
        if (!bAllowed) {
            m_bEnded = true;
            webkit_download_cancel(m_download.get());
            return;
        }
        // Looked up when asked: it may have ended by then.
        m_nId = DownloadList().Add(m_strName, [pDownload = m_download.get()] {
            if (CDownload* pRunning = FindDownload(pDownload))
                pRunning->CancelByUser();
        });
        m_strDir = DownloadDirectory();
        CDownloadFileResult temp = CreateTemporaryDownload(m_strDir, m_strName);
        if (temp.strPath.empty()) {
            Fail(CDownloadFailure::destination, temp.nErrno);
            webkit_download_cancel(m_download.get());
            return;
        }
        m_strTemp = temp.strPath;
        m_heldTemp = std::move(temp.held);
        CGCharPtr uri(g_filename_to_uri(temp.strPath.c_str(), nullptr, nullptr));
        // The engine may write over the file: we made it for this download.
        webkit_download_set_allow_overwrite(m_download.get(), TRUE);
        webkit_download_set_destination(m_download.get(), uri.get());
    }

    static void OnProgress(WebKitDownload* pDownload, GParamSpec*, gpointer self) {
        auto* p = static_cast<CDownload*>(self);
        if (p->m_bEnded || p->m_strTemp.empty())
            return;
        WebKitURIResponse* response = webkit_download_get_response(pDownload);
        const guint64 nTotal = response ? webkit_uri_response_get_content_length(response) : 0;
        DownloadList().SetProgress(p->m_nId, webkit_download_get_received_data_length(pDownload),
                                   nTotal);
    }

    static void OnFailed(WebKitDownload* pDownload, GError* error, gpointer self) {
        auto* p = static_cast<CDownload*>(self);
        if (p->m_bEnded) {
            p->RemoveTemporaryFile();
            return;
        }
        if (g_error_matches(error, WEBKIT_DOWNLOAD_ERROR,
                            WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER)) {
            p->m_bEnded = true;
            p->RemoveTemporaryFile();
            DownloadList().SetCancelled(p->m_nId);
        } else if (g_error_matches(error, WEBKIT_DOWNLOAD_ERROR,
                                   WEBKIT_DOWNLOAD_ERROR_DESTINATION)) {
            // Asked for the room the whole file needs: the engine may have
            // removed what it wrote already.
            WebKitURIResponse* response = webkit_download_get_response(pDownload);
            const guint64 nTotal = response ? webkit_uri_response_get_content_length(response) : 0;
            const guint64 nNeeded =
                nTotal ? nTotal
                       : webkit_download_get_received_data_length(pDownload) + kUnknownSizeRoom;
            const int nErrno = ProbeWritable(p->m_strDir, nNeeded);
            p->Fail(CDownloadFailure::destination, nErrno ? nErrno : EIO);
        } else if (g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_NETWORK)) {
            p->Fail(CDownloadFailure::network, 0);
        } else {
            g_warning("download of %s failed: %s", p->m_strName.c_str(),
                      error ? error->message : "unknown error");
            p->Fail(CDownloadFailure::other, 0);
        }
    }

    // Comes last, after a failure too.
    static void OnFinished(WebKitDownload*, gpointer self) {
        auto* p = static_cast<CDownload*>(self);
        if (!p->m_bEnded && !p->m_strTemp.empty()) {
            const CDownloadFileResult moved =
                MoveToFreeName(p->m_strTemp, p->m_strDir, p->m_strName);
            if (moved.strPath.empty()) {
                p->Fail(CDownloadFailure::destination, moved.nErrno);
            } else {
                p->m_strTemp.clear();
                DownloadList().SetDone(p->m_nId, moved.strPath);
            }
        }
        p->Forget();
    }
};

CDownload* FindDownload(WebKitDownload* pDownload) {
    for (const auto& p : Downloads())
        if (p->Get() == pDownload)
            return p.get();
    return nullptr;
}

void OnDownloadStarted(WebKitWebContext*, WebKitDownload* pDownload, gpointer) {
    Downloads().push_back(std::make_unique<CDownload>(pDownload));
}

} // namespace

CDownloadList& DownloadList() {
    // Never destroyed: views may still let go of it as the program ends.
    static auto* s_pList = new CDownloadList;
    return *s_pList;
}

void WatchDownloads(WebKitWebContext* pContext) {
    g_signal_connect(pContext, "download-started", G_CALLBACK(OnDownloadStarted), nullptr);
    TellDownloadFailures(DownloadList());
}

bool DownloadUnshowableResponse(WebKitPolicyDecision* pDecision, WebKitPolicyDecisionType type) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_RESPONSE ||
        webkit_response_policy_decision_is_mime_type_supported(
            WEBKIT_RESPONSE_POLICY_DECISION(pDecision)))
        return false; // shown, or (an attachment) saved by the engine's own rule
    webkit_policy_decision_download(pDecision);
    return true;
}

void TidyDownloadFolder() {
    const std::string dir = DownloadDirectory(false);
    for (const std::string& path : RemoveDownloadLeftovers(dir))
        g_debug("removed the leftover download file %s", path.c_str());
}

void CancelDownloads() {
    for (const auto& pDownload : Downloads())
        pDownload->Cancel();
    Downloads().clear();
}

} // namespace browser
