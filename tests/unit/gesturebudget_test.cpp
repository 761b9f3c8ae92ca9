#include "browser/rules/gesturebudget.h"

#include <gtest/gtest.h>

namespace {

constexpr int64_t kSecond = int64_t{1000} * 1000;

TEST(GestureBudget, NothingWithoutAGesture) {
    browser::CGestureBudget budget;
    EXPECT_FALSE(budget.HasGesture(10 * kSecond));
    EXPECT_FALSE(budget.Spend(browser::CGestureUse::window, 10 * kSecond));
    EXPECT_FALSE(budget.Spend(browser::CGestureUse::externalProgram, 10 * kSecond));
}

TEST(GestureBudget, OneOfEachUsePerGesture) {
    browser::CGestureBudget budget;
    budget.OnGesture(kSecond);
    EXPECT_TRUE(budget.Spend(browser::CGestureUse::window, kSecond));
    // Twenty more windows asked for in the same click handler.
    for (int i = 0; i < 20; ++i)
        EXPECT_FALSE(budget.Spend(browser::CGestureUse::window, kSecond + i));
    // The other use is counted on its own.
    EXPECT_TRUE(budget.Spend(browser::CGestureUse::externalProgram, kSecond));
    EXPECT_FALSE(budget.Spend(browser::CGestureUse::externalProgram, kSecond));
    EXPECT_TRUE(budget.HasGesture(kSecond));

    // The next press gives a new budget.
    budget.OnGesture(3 * kSecond);
    EXPECT_TRUE(budget.Spend(browser::CGestureUse::externalProgram, 3 * kSecond));
    EXPECT_TRUE(budget.Spend(browser::CGestureUse::window, 3 * kSecond));
}

TEST(GestureBudget, AGestureGoesStale) {
    browser::CGestureBudget budget;
    budget.OnGesture(kSecond);
    const int64_t nLast = kSecond + browser::CGestureBudget::kLifetimeUs;
    EXPECT_TRUE(budget.HasGesture(nLast));
    EXPECT_FALSE(budget.HasGesture(nLast + 1));
    EXPECT_FALSE(budget.Spend(browser::CGestureUse::window, nLast + 1));
    // A clock that went back is no gesture either.
    EXPECT_FALSE(budget.Spend(browser::CGestureUse::window, kSecond - 1));
    EXPECT_TRUE(budget.Spend(browser::CGestureUse::window, nLast));
}

} // namespace
