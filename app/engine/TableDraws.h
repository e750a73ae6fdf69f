#pragma once

// The random assignments of all virtual tables, kept as the generator state each
// table's shuffle starts from instead of as 37-byte rows.
//
// A table's shuffle makes a fixed pattern of draws: the optional start-position
// draw, then one draw below i + 1 for each step i from the start position s to 36.
// Every draw's seed therefore follows from the table's first seed by a jump of a
// known number of steps, so no serial chain is needed to reach it, and one entry
// of a row (the cell of the spun number) can be found from a few of the draws by
// following that number back through the swaps. Full rows are built only when
// someone reads them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "LcgJump.h"

namespace ZelkorDraws {

// The cells of a table, one per roulette number.
inline constexpr int Cells = 37;

// Tables whose cells are found at once: a whole number of every kernel's
// lanes, small enough for the stack.
inline constexpr int32_t CellChunk = 64;

// Seed of shuffle step i, from a table's base seed: a jump of i + 1 steps.
inline constexpr std::array<TLcgJump, Cells> StepJumps = [] {
  std::array<TLcgJump, Cells> jumps{};
  for (int i = 0; i < Cells; ++i) jumps[size_t(i)] = LcgJump(uint32_t(i + 1));
  return jumps;
}();

// The seeds whose draw below i + 1 yields p form one interval: [Lo, Lo + Width).
// Indexed [p][i] (for p < i) so that scanning the steps for one p reads one row.
struct TDrawRange {
  uint32_t Lo;
  uint32_t Width;
};
inline constexpr std::array<std::array<TDrawRange, Cells>, Cells> DrawRanges = [] {
  std::array<std::array<TDrawRange, Cells>, Cells> ranges{};
  for (int i = 1; i < Cells; ++i) {
    const uint64_t m = uint64_t(i + 1);
    for (int p = 0; p < i; ++p) {
      const uint64_t lo = ((uint64_t(p) << 32) + m - 1) / m;
      const uint64_t hi = ((uint64_t(p + 1) << 32) + m - 1) / m;
      ranges[size_t(p)][size_t(i)] = {uint32_t(lo), uint32_t(hi - lo)};
    }
  }
  return ranges;
}();

}  // namespace ZelkorDraws

// The ways of computing many entries at once; the best one the processor runs
// is chosen at start, the others stay selectable so that each can be checked.
enum class TDrawKernel : uint8_t { Scalar, Avx2, Avx512 };

class TTableDraws {
 public:
  static TDrawKernel BestKernel();
  static bool KernelSupported(TDrawKernel Kernel);
  // Falls back to the best supported kernel when Kernel cannot run here.
  void SetKernel(TDrawKernel Kernel) { FKernel = KernelSupported(Kernel) ? Kernel : BestKernel(); }
  TDrawKernel Kernel() const { return FKernel; }

  // Fixes the draw pattern of one regeneration: TablesCnt tables, each with a
  // start-position draw below Protection when AdditionalProtect is set, else the
  // fixed start Protection.
  void Configure(int32_t TablesCnt, int32_t Protection, bool AdditionalProtect);

  int32_t TablesCnt() const { return FTablesCnt; }
  // Generator steps of one regeneration of all tables, when that count is fixed
  // (no start draw, or a start draw that always yields 0); -1 when it varies.
  int64_t FixedDrawCount() const { return FFixed ? int64_t(FTablesCnt) * FDrawsPerTable : -1; }

  // Makes one regeneration of every table, in table order, from the generator
  // state Seed; returns the state after its last draw.
  uint32_t Generate(uint32_t Seed) { return GenerateRange(Seed, 0, FTablesCnt); }
  // The same for tables From to To - 1 only, Seed being the state before table
  // From's first draw. Writes nothing but those tables' entries, so ranges that do
  // not overlap may be drawn on different threads at once.
  uint32_t GenerateRange(uint32_t Seed, int32_t From, int32_t To);
  // The state after Count tables' draws from Seed, without drawing them: one
  // jump when the draw count is fixed, else each table's start draw and a jump
  // over the rest of its draws.
  uint32_t SkipTables(uint32_t Seed, int64_t Count) const;
  // Generator steps per table when the count is fixed (see FixedDrawCount).
  uint32_t DrawsPerTable() const { return FDrawsPerTable; }
  bool FixedPattern() const { return FFixed; }
  // With a fixed pattern: every table's first shuffle step, and the jump from the
  // state before a table's first draw to its base seed.
  int32_t FixedStart() const { return FFixedStart; }
  TLcgJump FirstBase() const { return FFirstBase; }

  // The cell to which table T's current assignment gives number N (0 to 36).
  uint8_t Entry(int32_t T, int N) const { return EntryFrom(FBase[size_t(T)], FStart[size_t(T)], N); }
  // Out[k] := the cell of number N in table Tables[k], for k < Count.
  void Entries(const int32_t *Tables, int32_t Count, int N, uint8_t *Out) const;
  // Out[k] := the cell of number N in table From + k, for k < Count.
  void EntriesOfRange(int32_t From, int32_t Count, int N, uint8_t *Out) const;
  // Table T's whole current row: entry n is the cell of number n.
  void Row(int32_t T, uint8_t *Out) const;
  // Out[k] := the cell of number N in the table with base seed Base[k] and the
  // first shuffle step Start, for k < Count, by Kernel (which must run here).
  static void EntriesFromBases(TDrawKernel Kernel, const uint32_t *Base, int32_t Count, int Start, int N,
                               uint8_t *Out);

  // The same for a table described by its base seed and start position; pure.
  static uint8_t EntryFrom(uint32_t Base, int Start, int N);
  static void RowFrom(uint32_t Base, int Start, uint8_t *Out);

 private:
  std::vector<uint32_t> FBase;  // per table: the seed that step i's seed is i + 1 steps after
  std::vector<int32_t> FStart;  // per table: first shuffle step (37: no step)
  int32_t FTablesCnt = 0;
  int32_t FProtection = 0;
  bool FAdditional = false;
  bool FFixed = true;
  uint8_t FFixedStart = 0;
  uint32_t FDrawsPerTable = 0;
  TDrawKernel FKernel = BestKernel();
  TLcgJump FFirstBase;  // table start -> base (fixed pattern)
  TLcgJump FNextTable;  // table start -> next table start (fixed)
  std::array<TLcgJump, ZelkorDraws::Cells + 1> FBaseAfterStartDraw{};  // by start s (varying)
  std::array<TLcgJump, ZelkorDraws::Cells + 1> FNextAfterStartDraw{};  // by start s (varying)
};
