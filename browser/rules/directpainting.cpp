#include "browser/rules/directpainting.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace browser {

namespace {

constexpr char kRenderNodePrefix[] = "renderD";
constexpr char kDisableGpuBuffers[] = "WEBKIT_DISABLE_DMABUF_RENDERER";
constexpr char kRenderNode[] = "WEBKIT_WEB_RENDER_DEVICE_FILE";

// The number of a render node's name, or -1 for any other name.
long RenderNodeNumber(const std::string& strName) {
    const std::string prefix(kRenderNodePrefix);
    if (strName.size() <= prefix.size() || strName.compare(0, prefix.size(), prefix) != 0 ||
        strName.size() > prefix.size() + 6)
        return -1;
    const std::string digits = strName.substr(prefix.size());
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    return std::stol(digits);
}

} // namespace

std::vector<CEngineSetting>
DirectPaintingSettings(const std::function<const char*(const char*)>& getEnv,
                       const std::vector<std::string>& renderNodes) {
    for (const char* name : {kDisableGpuBuffers, kRenderNode, "WEBKIT_FORCE_COMPOSITING_MODE"}) {
        if (getEnv(name))
            return {};
    }
    const std::string strNode = renderNodes.empty()
                                    ? std::string(kRenderNodeDir) + "/" + kRenderNodePrefix + "128"
                                    : renderNodes.front();
    return {{kDisableGpuBuffers, "1"}, {kRenderNode, strNode}};
}

std::vector<std::string> ListRenderNodes(const std::string& strDir) {
    std::vector<std::pair<long, std::string>> nodes;
    std::error_code error;
    for (std::filesystem::directory_iterator it(strDir, error), end; !error && it != end;
         it.increment(error)) {
        const std::string strName = it->path().filename().string();
        if (const long number = RenderNodeNumber(strName); number >= 0)
            nodes.emplace_back(number, it->path().string());
    }
    std::sort(nodes.begin(), nodes.end());
    std::vector<std::string> names;
    names.reserve(nodes.size());
    for (auto& node : nodes)
        names.push_back(std::move(node.second));
    return names;
}

} // namespace browser
