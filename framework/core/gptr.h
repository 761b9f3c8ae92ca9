// Owning pointers for GLib memory, errors, key files, parsed addresses,
// times and lists (the list alone: what its items point to stays with its
// owner).
#pragma once

#include <glib.h>
#include <memory>

struct CGFreeDeleter {
    void operator()(void* p) const { g_free(p); }
};
struct CGErrorDeleter {
    void operator()(GError* p) const { g_error_free(p); }
};
struct CGKeyFileDeleter {
    void operator()(GKeyFile* p) const { g_key_file_unref(p); }
};
struct CGUriDeleter {
    void operator()(GUri* p) const { g_uri_unref(p); }
};
struct CGDateTimeDeleter {
    void operator()(GDateTime* p) const { g_date_time_unref(p); }
};
struct CGListDeleter {
    void operator()(GList* p) const { g_list_free(p); }
};

using CGCharPtr = std::unique_ptr<char, CGFreeDeleter>;
using CGErrorPtr = std::unique_ptr<GError, CGErrorDeleter>;
using CGKeyFilePtr = std::unique_ptr<GKeyFile, CGKeyFileDeleter>;
using CGUriPtr = std::unique_ptr<GUri, CGUriDeleter>;
using CGDateTimePtr = std::unique_ptr<GDateTime, CGDateTimeDeleter>;
using CGListPtr = std::unique_ptr<GList, CGListDeleter>;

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
