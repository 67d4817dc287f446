#pragma once
// Counts every heap allocation of the benchmark program (global operator new is replaced in
// AllocationCounter.cpp), so a benchmark can report allocations per frame:
//   uint64_t before = AllocationCounter::Count();  ...  state.counters["allocs"] = Count() - before;
#include <cstdint>

class AllocationCounter {
public:
    static uint64_t Count();
};
