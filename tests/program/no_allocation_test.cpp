// The program allocates nothing while it runs: every operator new in this
// test binary is counted, and 10,000 steps must add none.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "host/program_run/program_run.h"
#include "machine_run.h"

namespace {
std::atomic<long> g_allocations{0};
}

// The replacements pair malloc with free themselves; GCC cannot see that
// through the replaced operators and warns when optimising.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
// The library's own temporary buffers (a stable sort's) come from these.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept {
    return operator new(size, nothrow);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace linetrail {
namespace {

TEST(NoAllocationTest, TenThousandStepsAllocateNothing) {
    pc::VirtualPc::Config config;
    config.elapsed = [] { return std::chrono::nanoseconds(0); };
    pc::VirtualPc machine(config);
    host::ProgramRun run(machine, {}, 10000);
    // From the first step's end to the last's, the run in batches included.
    ASSERT_TRUE(run.run_to(1));
    const long at_first_step = g_allocations.load();
    ASSERT_TRUE(run.run_to(10000));
    const long at_last_step = g_allocations.load();
    const auto result = run.run_to_end();
    EXPECT_FALSE(result.exited);
    EXPECT_EQ(at_last_step - at_first_step, 0);
    EXPECT_EQ(animation_state().filled, 150);
}

}  // namespace
}  // namespace linetrail
