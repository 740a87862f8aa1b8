// The program allocates nothing while it runs: every operator new in this
// test binary is counted, and 10,000 steps must add none.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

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

namespace linetrail {
namespace {

void enter() {
    load_program();
    program_entry();
}

TEST(NoAllocationTest, TenThousandStepsAllocateNothing) {
    pc::VirtualPc::Config config;
    config.elapsed = [] { return std::chrono::nanoseconds(0); };
    pc::VirtualPc machine(config);
    long at_first_step = -1;
    long at_last_step = -1;
    pc::VirtualPc::Hooks hooks;
    hooks.status_check = [&](pc::VirtualPc&, std::uint32_t step) {
        if (step == 1) at_first_step = g_allocations.load();
    };
    hooks.key_test_done = [&](pc::VirtualPc& pc, std::uint32_t step) {
        if (step == 10000) {
            at_last_step = g_allocations.load();
            pc.power_off(0);
        }
    };
    machine.set_hooks(hooks);
    const auto result = machine.run(&enter);
    EXPECT_FALSE(result.exited);
    ASSERT_GE(at_first_step, 0);
    EXPECT_EQ(at_last_step - at_first_step, 0);
    EXPECT_EQ(animation_state().filled, 150);
}

}  // namespace
}  // namespace linetrail
