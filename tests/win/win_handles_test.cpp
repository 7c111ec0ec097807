// The owners of Win32 resources: each value is freed exactly once, by whoever owns it last, and
// the real kinds free what the system gave.
#include "common/win_handles.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <utility>

namespace vorsk {
namespace {

// A resource whose "freeing" counts on the value it points at.
struct CountingTraits {
    using pointer = int*;
    static pointer empty() noexcept { return nullptr; }
    static bool close(pointer p) noexcept { return ++*p > 0; }
};
using Counted = UniqueResource<CountingTraits>;

TEST(UniqueResource, FreesEachValueOnceByItsLastOwner) {
    int a = 0, b = 0, c = 0;
    {
        Counted first(&a);
        Counted second(std::move(first));
        EXPECT_FALSE(first);
        EXPECT_EQ(second.get(), &a);
        Counted third(&b);
        third = std::move(second);  // b freed now, a moves on
        EXPECT_EQ(b, 1);
        EXPECT_EQ(a, 0);
        Counted& alias = third;
        third = std::move(alias);  // onto itself: kept
        EXPECT_EQ(third.get(), &a);
        third.reset(&c);
        EXPECT_EQ(a, 1);
        int* given = third.release();
        EXPECT_EQ(given, &c);
        EXPECT_FALSE(third);
        EXPECT_TRUE(third.close()) << "nothing held";
        third.reset(&b);
        EXPECT_TRUE(third.close());
        EXPECT_FALSE(third);
    }
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 0) << "released values are the taker's";
}

TEST(UniqueResource, RealKindsFreeWhatTheSystemGave) {
    // A named event lives while a handle to it is open.
    const std::wstring name = L"VorskHandleTest" + std::to_wstring(GetCurrentProcessId());
    {
        const UniqueHandle event(CreateEventW(nullptr, TRUE, FALSE, name.c_str()));
        ASSERT_TRUE(event);
        const UniqueHandle again(OpenEventW(SYNCHRONIZE, FALSE, name.c_str()));
        EXPECT_TRUE(again);
    }
    EXPECT_FALSE(UniqueHandle(OpenEventW(SYNCHRONIZE, FALSE, name.c_str())));

    // A file opened without sharing can be opened again once its owner closed it; a failed open
    // is an empty owner.
    wchar_t dir[MAX_PATH];
    wchar_t path[MAX_PATH];
    ASSERT_NE(GetTempPathW(MAX_PATH, dir), 0u);
    ASSERT_NE(GetTempFileNameW(dir, L"vh", 0, path), 0u);
    const auto openAlone = [&] {
        return UniqueFileHandle(CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    };
    {
        UniqueFileHandle held = openAlone();
        ASSERT_TRUE(held);
        EXPECT_FALSE(openAlone());
        EXPECT_TRUE(held.close());
        EXPECT_TRUE(openAlone());
    }
    EXPECT_TRUE(DeleteFileW(path));
    EXPECT_FALSE(openAlone());

    // A window this thread made is destroyed with its owner.
    HWND raw = nullptr;
    {
        const UniqueWindow window(CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                                  GetModuleHandleW(nullptr), nullptr));
        ASSERT_TRUE(window);
        raw = window.get();
        EXPECT_TRUE(IsWindow(raw));
    }
    EXPECT_FALSE(IsWindow(raw));

    // The timer period is raised once and lowered once.
    TimerPeriod period = raiseTimerPeriod(1);
    EXPECT_TRUE(period);
    EXPECT_TRUE(period.close());
}

}  // namespace
}  // namespace vorsk
