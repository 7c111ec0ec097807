// The owners of Win32 resources: each value is freed exactly once, by whoever owns it last, and
// the real kinds free what the system gave.
#include "common/handles_win.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <optional>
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

// A kind of its own for the live count, whose freeing fails for negative values (a close the
// system refuses still leaves the owner empty).
struct LiveTraits {
    using pointer = int*;
    static pointer empty() noexcept { return nullptr; }
    static bool close(pointer p) noexcept { return ++*p > 0; }
};
using Live = UniqueResource<LiveTraits>;

TEST(UniqueResource, LiveCountFollowsWhatOwnersHold) {
    int a = 0, b = 0, c = 0, refused = -5;
    std::optional<Live> x, y;
    int* released = nullptr;
    struct Step {
        const char* what;
        std::function<void()> act;
        long live;
    };
    const Step steps[] = {
        {"empty owner", [&] { x.emplace(); }, 0},
        {"owner of a value", [&] { x.emplace(&a); }, 1},  // the empty one goes uncounted
        {"owner of an empty value", [&] { y.emplace(nullptr); }, 1},
        {"move construction", [&] { y.emplace(std::move(*x)); }, 1},
        {"reset of an empty owner", [&] { x->reset(&b); }, 2},
        {"move assignment frees the value it replaces", [&] { *x = std::move(*y); }, 1},
        {"move assignment onto itself", [&] { Live& same = *x; *x = std::move(same); }, 1},
        {"reset to another value", [&] { x->reset(&c); }, 1},
        {"reset to nothing", [&] { x->reset(); }, 0},
        {"reset of nothing to nothing", [&] { x->reset(); }, 0},
        {"release gives the value away", [&] { x->reset(&b), released = x->release(); }, 0},
        {"release of nothing", [&] { EXPECT_EQ(x->release(), nullptr); }, 0},
        {"close", [&] { x->reset(&c), x->close(); }, 0},
        {"a refused close", [&] { x->reset(&refused), x->close(); }, 0},
        {"two owners", [&] { x.emplace(&a), y.emplace(&b); }, 2},
        {"destruction", [&] { x.reset(), y.reset(); }, 0},
    };
    ASSERT_EQ(liveResources<LiveTraits>(), 0);
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(liveResources<LiveTraits>(), step.live) << step.what;
    }
    EXPECT_EQ(released, &b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2) << "freed when replaced and at the end, not when released";
    EXPECT_EQ(c, 2);
    EXPECT_EQ(refused, -4);
    // Each kind counts on its own.
    EXPECT_EQ(liveResources<CountingTraits>(), 0);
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
    const long windowsBefore = liveResources<handle_traits::Window>();
    {
        const UniqueWindow window(CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                                  GetModuleHandleW(nullptr), nullptr));
        ASSERT_TRUE(window);
        raw = window.get();
        EXPECT_TRUE(IsWindow(raw));
        EXPECT_EQ(liveResources<handle_traits::Window>(), windowsBefore + 1);
    }
    EXPECT_FALSE(IsWindow(raw));
    EXPECT_EQ(liveResources<handle_traits::Window>(), windowsBefore);

    // The timer period is raised once and lowered once.
    TimerPeriod period = raiseTimerPeriod(1);
    EXPECT_TRUE(period);
    EXPECT_TRUE(period.close());
}

}  // namespace
}  // namespace vorsk
