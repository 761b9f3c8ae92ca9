// What the web engine is told before it starts when pages are painted
// directly, and the machine's GPU render nodes that go into it.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace browser {

// One environment variable that the web engine reads when it starts.
struct CEngineSetting {
    std::string m_strName;
    std::string m_strValue;

    bool operator==(const CEngineSetting&) const = default;
};

// Where the desktop has no compositing manager, the web process paints pages
// into shared memory and the user interface draws them as they come: no GPU
// buffer is ever shared between the two. The engine does not know that when
// it starts, and loads and starts the GL driver in the user interface to find
// out which buffers it could share and which GPU it would use. These settings
// give it both answers: no GPU buffers, and the GPU (its render node) named
// rather than looked up. The render node is the first of RENDER_NODES or,
// where the machine has none, the name the first one would have: the engine
// finds no device there, as its own look-up would have found none.
//
// When the user has set any of these or asked for composited pages
// (GET_ENV finds the variable), nothing is set: the user's choice holds.
std::vector<CEngineSetting>
DirectPaintingSettings(const std::function<const char*(const char*)>& getEnv,
                       const std::vector<std::string>& renderNodes);

// Where the kernel puts the GPUs' device nodes.
inline constexpr char kRenderNodeDir[] = "/dev/dri";

// The GPU render nodes in DIR ("renderD128", ...), as full names, in the
// order of their numbers; none when DIR cannot be read.
std::vector<std::string> ListRenderNodes(const std::string& strDir = kRenderNodeDir);

} // namespace browser
