#pragma once

// The table-draw kernels as test parameters: a test runs once per kernel, and a
// kernel that this processor cannot run shows as skipped, with the reason, rather
// than passing without having run.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "TableDraws.h"

inline std::string DrawKernelName(TDrawKernel Kernel) {
  switch (Kernel) {
    case TDrawKernel::Scalar:
      return "Scalar";
    case TDrawKernel::Avx2:
      return "Avx2";
    case TDrawKernel::Avx512:
      return "Avx512";
  }
  return "Unknown";
}

// How GoogleTest prints the parameter (and CTest shows it beside the test's name).
inline void PrintTo(TDrawKernel Kernel, std::ostream *Out) { *Out << DrawKernelName(Kernel); }

inline std::string DrawKernelParamName(const ::testing::TestParamInfo<TDrawKernel> &Info) {
  return DrawKernelName(Info.param);
}

inline std::string MissingDrawKernel(TDrawKernel Kernel) {
  return "this processor cannot run the " + DrawKernelName(Kernel) + " kernel";
}

#define ROVANTA_ALL_DRAW_KERNELS \
  ::testing::Values(TDrawKernel::Scalar, TDrawKernel::Avx2, TDrawKernel::Avx512)
