// What the engine is told when pages are painted directly: both settings,
// the first GPU render node by number, and nothing at all once the user has
// chosen for the engine.
#include "browser/rules/directpainting.h"

#include "unit_support.h"

#include <map>

namespace {

using Settings = std::vector<browser::CEngineSetting>;

Settings For(const std::map<std::string, std::string>& environment,
             const std::vector<std::string>& renderNodes) {
    return browser::DirectPaintingSettings(
        [&](const char* name) -> const char* {
            auto it = environment.find(name);
            return it == environment.end() ? nullptr : it->second.c_str();
        },
        renderNodes);
}

TEST(DirectPainting, NoGpuBuffersAndTheRenderNodeNamed) {
    const struct {
        const char* what;
        std::vector<std::string> nodes;
        const char* expectedNode;
    } cases[] = {
        {"the first render node",
         {"/dev/dri/renderD128", "/dev/dri/renderD129"},
         "/dev/dri/renderD128"},
        {"no render node: one that is not there", {}, "/dev/dri/renderD128"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(For({{"HOME", "/home/shopper"}}, c.nodes),
                  (Settings{{"WEBKIT_DISABLE_DMABUF_RENDERER", "1"},
                            {"WEBKIT_WEB_RENDER_DEVICE_FILE", c.expectedNode}}))
            << c.what;
    }
}

TEST(DirectPainting, TheUsersOwnChoiceHolds) {
    for (const char* name : {"WEBKIT_DISABLE_DMABUF_RENDERER", "WEBKIT_WEB_RENDER_DEVICE_FILE",
                             "WEBKIT_FORCE_COMPOSITING_MODE"}) {
        for (const char* value : {"0", "1", ""})
            EXPECT_EQ(For({{name, value}}, {"/dev/dri/renderD128"}), Settings{})
                << name << "=" << value;
    }
}

TEST(DirectPainting, RenderNodesByNumber) {
    unit::ScratchDir dir;
    for (const char* name : {"renderD129", "card0", "renderD1000", "renderD128", "renderDx",
                             "renderD", "by-path", "renderD12a"})
        std::ofstream(dir / name) << "";
    EXPECT_EQ(
        browser::ListRenderNodes(dir.Path().string()),
        (std::vector<std::string>{(dir / "renderD128").string(), (dir / "renderD129").string(),
                                  (dir / "renderD1000").string()}));
    EXPECT_EQ(browser::ListRenderNodes((dir / "missing").string()), std::vector<std::string>{});
}

} // namespace
