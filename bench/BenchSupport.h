//===- BenchSupport.h - Timing helpers of the benchmark drivers -*- C++ -*-===//
//
// Wall-clock timing and medians shared by the benchmark drivers that
// bench/run starts. Nothing here is used by a test: tests never time.
//
//===----------------------------------------------------------------------===//

#ifndef OSTREL_BENCH_BENCHSUPPORT_H
#define OSTREL_BENCH_BENCHSUPPORT_H

#include "llvm/ADT/STLExtras.h"

#include <chrono>
#include <vector>

namespace vantric::ostrel::bench {

/// Wall seconds since `start`.
inline double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
      .count();
}

/// Wall seconds of one call of `fn`.
template <typename Fn> double timeSeconds(Fn &&fn) {
  auto start = std::chrono::steady_clock::now();
  fn();
  return secondsSince(start);
}

/// The median of `times`; of an even count, the upper of the middle two.
inline double median(std::vector<double> times) {
  llvm::sort(times);
  return times[times.size() / 2];
}

} // namespace vantric::ostrel::bench

#endif // OSTREL_BENCH_BENCHSUPPORT_H
