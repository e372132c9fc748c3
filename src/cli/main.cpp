#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <iostream>

#include "CalcCli.h"

namespace {

// A long calculation grows its lists by doubling. Memory handed back to the system at each
// step would be faulted in afresh at the next, and faulting a page at a time costs more than
// the keys: the heap is reserved ahead once and may be backed by huge pages.
void PrepareHeap() {
  constexpr std::size_t kReserve = 64u << 20;
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(kReserve * 2));
  mallopt(M_TOP_PAD, static_cast<int>(kReserve));
  const auto begin = reinterpret_cast<std::uintptr_t>(sbrk(0));
  // Larger than what is left at the heap's top: the heap grows by it and the reserve.
  void* grow = malloc(1u << 20);
  asm volatile("" : : "r"(grow) : "memory");  // kept: an unused block would be optimised away
  const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
  free(grow);
  constexpr std::uintptr_t kHuge = 2u << 20;
  const std::uintptr_t from = (begin + kHuge - 1) & ~(kHuge - 1);
  if (end > from) madvise(reinterpret_cast<void*>(from), end - from, MADV_HUGEPAGE);
}

}  // namespace

int main(int argc, char** argv) {
  PrepareHeap();
  std::ios::sync_with_stdio(false);
  std::vector<std::string> args(argv + 1, argv + argc);
  return kobarin::RunCalcCli(args, std::cin, std::cout, std::cerr);
}
