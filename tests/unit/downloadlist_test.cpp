// The list of downloads under way and what its listeners are told.
#include "browser/rules/downloadlist.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using browser::CDownloadItem;
using browser::CDownloadList;

const char* StateName(browser::CDownloadState state) {
    switch (state) {
    case browser::CDownloadState::running:
        return "running";
    case browser::CDownloadState::done:
        return "done";
    case browser::CDownloadState::failed:
        return "failed";
    case browser::CDownloadState::cancelled:
        return "cancelled";
    }
    return "?";
}

// Writes down each event as "event id name state received/total path|failure".
class Recorder : public browser::CDownloadListener {
public:
    std::vector<std::string> events;
    std::function<void(const CDownloadItem&)> onEvent; // runs after each is written down

    void OnDownloadAdded(const CDownloadItem& item) override { Note("added", item); }
    void OnDownloadChanged(const CDownloadItem& item) override { Note("changed", item); }
    void OnDownloadFinished(const CDownloadItem& item) override { Note("finished", item); }
    void OnDownloadFailed(const CDownloadItem& item) override { Note("failed", item); }

private:
    void Note(const char* event, const CDownloadItem& item) {
        events.push_back(std::string(event) + " " + std::to_string(item.nId) + " " + item.strName +
                         " " + StateName(item.state) + " " + std::to_string(item.nReceived) + "/" +
                         std::to_string(item.nTotal) + " " + item.strPath + item.strFailure);
        if (onEvent)
            onEvent(item);
    }
};

struct LifeCase {
    const char* what;
    std::function<void(CDownloadList&, browser::CDownloadId)> end;
    std::vector<std::string> events;
};

TEST(DownloadList, EachWayADownloadGoesIsToldOnceAndEndsIt) {
    const std::vector<LifeCase> cases = {
        {"saved under a numbered name",
         [](CDownloadList& list, browser::CDownloadId nId) {
             list.SetDone(nId, "/home/u/下载/发票 (1).pdf");
         },
         {"finished 1 发票 (1).pdf done 45/100 /home/u/下载/发票 (1).pdf"}},
        {"failed",
         [](CDownloadList& list, browser::CDownloadId nId) { list.SetFailed(nId, "网络连接中断"); },
         {"failed 1 发票.pdf failed 45/100 网络连接中断"}},
        {"cancelled",
         [](CDownloadList& list, browser::CDownloadId nId) { list.SetCancelled(nId); },
         {"changed 1 发票.pdf cancelled 45/100 "}},
    };
    for (const LifeCase& c : cases) {
        CDownloadList list;
        Recorder recorder;
        list.AddListener(&recorder);
        bool bStopped = false;
        const browser::CDownloadId nId = list.Add("发票.pdf", [&] { bStopped = true; });
        list.SetProgress(nId, 45, 100);
        // What a listener does as it hears of the end finds it ended.
        recorder.onEvent = [&](const CDownloadItem& item) {
            if (item.state == browser::CDownloadState::running)
                return;
            EXPECT_EQ(list.Find(nId), nullptr) << c.what;
            list.Cancel(nId);
        };
        c.end(list, nId);
        EXPECT_FALSE(bStopped) << c.what << ": nothing left to stop";
        EXPECT_EQ(list.Find(nId), nullptr) << c.what;
        // Whatever comes for it once it has ended is no news.
        list.SetProgress(nId, 90, 100);
        list.SetDone(nId, "/tmp/x");
        list.SetFailed(nId, "x");
        list.SetCancelled(nId);
        std::vector<std::string> expected = {"added 1 发票.pdf running 0/0 ",
                                             "changed 1 发票.pdf running 45/100 "};
        expected.insert(expected.end(), c.events.begin(), c.events.end());
        EXPECT_EQ(recorder.events, expected) << c.what;
    }
}

TEST(DownloadList, CancelStopsARunningDownloadOnce) {
    CDownloadList list;
    Recorder recorder;
    list.AddListener(&recorder);
    int nStops = 0;
    browser::CDownloadId nId = 0;
    // The engine's side says it is cancelled while it stops it.
    nId = list.Add("a.zip", [&] {
        ++nStops;
        list.SetCancelled(nId);
    });
    const browser::CDownloadId nOther = list.Add("b.zip", [] { FAIL() << "not this one"; });
    list.Cancel(nId);
    list.Cancel(nId);
    EXPECT_EQ(nStops, 1);
    EXPECT_EQ(list.Find(nId), nullptr);
    ASSERT_NE(list.Find(nOther), nullptr);
    EXPECT_EQ(recorder.events.back(), "changed 1 a.zip cancelled 0/0 ");

    // One that has finished has nothing to stop.
    list.SetDone(nOther, "/d/b.zip");
    list.Cancel(nOther);
}

TEST(DownloadList, AFailureBeforeTheDownloadWasAddedIsToldToo) {
    CDownloadList list;
    Recorder recorder;
    list.AddListener(&recorder);
    list.SetFailed(0, "无法下载");
    EXPECT_EQ(recorder.events, std::vector<std::string>{"failed 0  failed 0/0 无法下载"});
}

TEST(DownloadList, ListenersThatComeOrGoWhileOthersAreToldMissNothingAndGetNothingLate) {
    CDownloadList list;
    Recorder first;
    Recorder second;
    Recorder late;
    list.AddListener(&first);
    list.AddListener(&second);
    // The first takes the second away and brings another in.
    first.onEvent = [&](const CDownloadItem&) {
        list.RemoveListener(&second);
        list.AddListener(&late);
    };
    const browser::CDownloadId nId = list.Add("a.pdf", [] {});
    first.onEvent = nullptr;
    EXPECT_TRUE(second.events.empty());
    EXPECT_TRUE(late.events.empty()) << "it came after the change";
    list.SetProgress(nId, 1, 2);
    EXPECT_EQ(late.events, std::vector<std::string>{"changed 1 a.pdf running 1/2 "});
    list.RemoveListener(&first);
    list.SetDone(nId, "/d/a.pdf");
    EXPECT_EQ(first.events.size(), 2U);
    EXPECT_EQ(late.events.size(), 2U);
}

} // namespace
