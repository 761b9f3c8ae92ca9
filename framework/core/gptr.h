// Owning pointers for GLib memory and GObject references.
#pragma once

#include <glib-object.h>
#include <memory>

struct CGFreeDeleter {
    void operator()(void* p) const { g_free(p); }
};
struct CGObjectDeleter {
    void operator()(void* p) const { g_object_unref(p); }
};
struct CGErrorDeleter {
    void operator()(GError* p) const { g_error_free(p); }
};
struct CGKeyFileDeleter {
    void operator()(GKeyFile* p) const { g_key_file_unref(p); }
};

using CGCharPtr = std::unique_ptr<char, CGFreeDeleter>;
using CGErrorPtr = std::unique_ptr<GError, CGErrorDeleter>;
using CGKeyFilePtr = std::unique_ptr<GKeyFile, CGKeyFileDeleter>;
template <class T> using CGObjectPtr = std::unique_ptr<T, CGObjectDeleter>;

// Adopts a reference the caller already owns.
template <class T> CGObjectPtr<T> AfxAdopt(T* p) {
    return CGObjectPtr<T>(p);
}

// Collects a GError out-parameter into an owning pointer.
class CGErrorOut {
public:
    explicit CGErrorOut(CGErrorPtr& target) : m_target(target) {}
    ~CGErrorOut() { m_target.reset(m_pError); }
    operator GError**() { return &m_pError; }

private:
    CGErrorPtr& m_target;
    GError* m_pError = nullptr;
};
