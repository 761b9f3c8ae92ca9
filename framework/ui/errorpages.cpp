#include "errorpages.h"

#include "../core/gptr.h"

namespace {

std::string Escape(std::string_view text) {
    CGCharPtr escaped(g_markup_escape_text(std::string(text).c_str(), -1));
    return escaped.get();
}

// One page layout for every message: a title, paragraphs, the address, and
// how to try again.
std::string Page(std::string_view title, std::initializer_list<std::string> paragraphs,
                 std::string_view uri) {
    std::string page = "<!doctype html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\"><title>";
    page += title;
    page += "</title><style>"
            "body{font-family:sans-serif;margin:12vh auto;max-width:36em;color:#333;padding:0 1em}"
            "h1{font-size:1.5em;color:#c33}p{line-height:1.6}code{word-break:break-all}"
            "</style></head><body><h1>";
    page += title;
    page += "</h1>";
    for (const std::string& p : paragraphs)
        page += "<p>" + p + "</p>";
    if (!uri.empty())
        page += "<p>页面地址：<code>" + Escape(uri) + "</code></p>";
    page += "<p>请在“导航”菜单中选择“刷新”重新加载此页面。</p></body></html>";
    return page;
}

} // namespace

std::string AfxProcessStoppedPage(std::string_view uri, bool bOutOfMemory) {
    return Page("页面已停止运行",
                {bOutOfMemory ? "显示此页面的进程占用内存过多，已被终止。"
                              : "显示此页面的进程意外终止了。"},
                uri);
}

std::string AfxLoadFailedPage(std::string_view uri, std::string_view detail) {
    return Page("无法打开此页面",
                {"无法从服务器获得此页面。请检查地址是否正确、网络是否连通。",
                 "详细信息：" + Escape(detail)},
                uri);
}

std::string AfxUntrustedCertificatePage(std::string_view uri) {
    return Page("连接不安全",
                {"此网站的安全证书不受信任，因此没有打开此页面，也没有向它发送任何内容。",
                 "有人可能正试图冒充此网站或窃取您发送的信息（例如密码或付款信息）。"},
                uri);
}
