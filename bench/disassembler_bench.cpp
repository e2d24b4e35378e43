// Speed of the disassembler on 64 KiB of random bytes, per instruction:
// formatting alone, and the whole listing with its flush per line.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <vector>

#include "viewers/disassembler.h"

static const std::vector<std::uint8_t> &random_code()
{
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<std::uint8_t> b(64 * 1024);
        std::mt19937 random(6502);
        for (auto &byte : b)
            byte = static_cast<std::uint8_t>(random());
        return b;
    }();
    return bytes;
}

static std::int64_t instruction_count(const std::vector<std::uint8_t> &bytes)
{
    std::int64_t count = 0;
    for (std::size_t offset = 0; offset < bytes.size(); offset += static_cast<std::size_t>(opcode_table[bytes[offset]].length))
        ++count;
    return count;
}

static void BM_FormatOnly(benchmark::State &state)
{
    const auto &bytes = random_code();
    char line[64];
    for (auto _ : state) {
        std::uint32_t address = 0x1000;
        std::size_t offset = 0;
        while (offset + 3 <= bytes.size()) {
            const int length = opcode_table[bytes[offset]].length;
            benchmark::DoNotOptimize(format_instruction(line, address, &bytes[offset], length));
            offset += static_cast<std::size_t>(length);
            address += static_cast<std::uint32_t>(length);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * instruction_count(bytes));
    state.counters["ns_per_instruction"] = benchmark::Counter(
        static_cast<double>(state.iterations() * instruction_count(bytes)),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FormatOnly)->Unit(benchmark::kMillisecond);

static void BM_DisassembleToDevNull(benchmark::State &state)
{
    const auto &bytes = random_code();
    const FileImage image{bytes.data(), static_cast<std::int32_t>(bytes.size())};
    // As petpeek writes it, flushed after every instruction.
    std::FILE *nowhere = std::fopen("/dev/null", "w");
    if (!nowhere) {
        state.SkipWithError("cannot open /dev/null");
        return;
    }
    const ReportOutput out = file_output(nowhere, DISPLAY_BYTES, true);
    for (auto _ : state)
        disassemble(out, image, 0x1000, 0);
    std::fclose(nowhere);
    state.counters["ns_per_instruction"] = benchmark::Counter(
        static_cast<double>(state.iterations() * instruction_count(bytes)),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DisassembleToDevNull)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
