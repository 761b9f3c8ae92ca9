#include "browser/rules/findtext.h"

namespace browser {

std::string FindResultText(unsigned nIndex, unsigned nCount) {
    if (nCount == 0)
        return "找不到";
    const std::string total = nCount > kFindMaxMatches ? std::to_string(kFindMaxMatches) + " 多项"
                                                       : std::to_string(nCount) + " 项";
    return "第 " + std::to_string(nIndex) + " 项，共 " + total;
}

} // namespace browser
