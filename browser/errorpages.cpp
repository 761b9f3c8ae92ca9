#include "browser/errorpages.h"

#include "browser/pagetexts.h"
#include "framework/core/gptr.h"

namespace browser {

namespace {

std::string Escape(std::string_view text) {
    CGCharPtr escaped(g_markup_escape_text(std::string(text).c_str(), -1));
    return escaped.get();
}

void ReplaceAll(std::string& text, std::string_view placeholder, std::string_view value) {
    for (size_t pos = text.find(placeholder); pos != std::string::npos;
         pos = text.find(placeholder, pos + value.size()))
        text.replace(pos, placeholder.size(), value);
}

// One page layout for every message, from browser/web/error.html: a title,
// paragraphs, the address, and how to try again. In the template {{title}}
// stands for the title; the line holding {{paragraph}} is repeated for each
// paragraph; the line holding {{address}} is left out when there is no
// address. Every value is escaped as it goes in.
std::string Page(std::string_view title, std::initializer_list<std::string_view> paragraphs,
                 std::string_view uri) {
    constexpr std::string_view kParagraph = "{{paragraph}}";
    constexpr std::string_view kAddress = "{{address}}";
    const std::string strTitle = Escape(title);
    std::string page;
    std::string_view rest = g_strErrorPageTemplate;
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        const std::string_view line =
            rest.substr(0, end == std::string_view::npos ? rest.size() : end + 1);
        rest.remove_prefix(line.size());
        std::string text(line);
        ReplaceAll(text, "{{title}}", strTitle);
        if (text.find(kParagraph) != std::string::npos) {
            for (std::string_view paragraph : paragraphs) {
                std::string copy = text;
                ReplaceAll(copy, kParagraph, Escape(paragraph));
                page += copy;
            }
        } else if (text.find(kAddress) != std::string::npos) {
            if (!uri.empty()) {
                ReplaceAll(text, kAddress, Escape(uri));
                page += text;
            }
        } else {
            page += text;
        }
    }
    return page;
}

} // namespace

std::string ProcessStoppedPage(std::string_view uri, bool bOutOfMemory) {
    return Page("页面已停止运行",
                {bOutOfMemory ? "显示此页面的进程占用内存过多，已被终止。"
                              : "显示此页面的进程意外终止了。"},
                uri);
}

std::string LoadFailedPage(std::string_view uri, std::string_view detail) {
    const std::string strDetail = "详细信息：" + std::string(detail);
    return Page("无法打开此页面",
                {"无法从服务器获得此页面。请检查地址是否正确、网络是否连通。", strDetail}, uri);
}

std::string UntrustedCertificatePage(std::string_view uri) {
    return Page("连接不安全",
                {"此网站的安全证书不受信任，因此没有打开此页面，也没有向它发送任何内容。",
                 "有人可能正试图冒充此网站或窃取您发送的信息（例如密码或付款信息）。"},
                uri);
}

} // namespace browser
