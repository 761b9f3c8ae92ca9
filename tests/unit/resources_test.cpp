// The icons the build draws from res/*.svg: the application icon at the
// sizes the program shows it, and the spare icon, which nothing shows but
// the resources carry.
#include "res/resource.h"
#include "res/trelvane_rc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <vector>

namespace {

bool IsPng(std::span<const unsigned char> bytes) {
    constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return bytes.size() > sizeof(kSignature) &&
           std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin());
}

std::vector<int> Sizes(const CIconResource& icon) {
    std::vector<int> sizes;
    for (const CIconImage& image : icon.images) {
        EXPECT_TRUE(IsPng(image.png)) << "icon " << icon.nID << " at " << image.nSize;
        sizes.push_back(image.nSize);
    }
    return sizes;
}

} // namespace

TEST(Resources, IconsAreDrawnAtTheSizesShown) {
    const CIconResource* pApp = TrelvaneResources().FindIcon(IDR_MAIN);
    ASSERT_NE(pApp, nullptr);
    // The about box shows it at 32 pixels, the window at 48; smallest first.
    EXPECT_EQ(Sizes(*pApp), (std::vector<int>{32, 48}));
    const CIconResource* pSpare = TrelvaneResources().FindIcon(IDI_SPARE);
    ASSERT_NE(pSpare, nullptr);
    EXPECT_EQ(Sizes(*pSpare).size(), 1u);
}
