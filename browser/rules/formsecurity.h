// Forms that would leave a secure page in the clear.
#pragma once

#include <string_view>

namespace browser {

// Whether a form on the page at FROM_URI, sent to TO_URI, goes out
// unencrypted from a page that came encrypted: an https page's form sent to
// an http address. Asked before it is sent.
bool IsInsecureFormSubmission(std::string_view fromUri, std::string_view toUri);

inline constexpr char kInsecureFormQuestion[] =
    "您要提交的信息不安全。此表单将以不加密的方式发送，其他人可能会看到。仍要提交吗？";

} // namespace browser
