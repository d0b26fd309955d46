// What the benches share: a reporter that keeps the median time of every
// benchmark run, and the "mark" lines that bench/run gathers into its table.
//
// A mark line is tab-separated:
//   mark  LABEL  OURS  REFERENCE  RATIO  MARK  MET
// OURS and REFERENCE carry their units; RATIO is "-" for a plain size. An
// info line has the same columns and no mark; the table prints it and does
// not count it:
//   info  LABEL  OURS  REFERENCE  RATIO
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

// Prints as the console reporter does and keeps, per benchmark name, the
// median real time of one iteration in nanoseconds.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal: bench/run reads the lines.
    MedianReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            const bool single = r.run_type == Run::RT_Iteration && !r.error_occurred;
            if (!median && !single) continue;
            const std::string name = r.run_name.function_name;
            if (single && medians_.count(name)) continue;  // repetitions: the median speaks
            medians_[name] = r.GetAdjustedRealTime() * toNs(r.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Nanoseconds per iteration of the benchmark registered as `name`; 0 if it did not run.
    double ns(const std::string& name) const {
        auto it = medians_.find(name);
        return it == medians_.end() ? 0 : it->second;
    }

private:
    static double toNs(benchmark::TimeUnit u) {
        switch (u) {
            case benchmark::kNanosecond: return 1;
            case benchmark::kMicrosecond: return 1e3;
            case benchmark::kMillisecond: return 1e6;
            case benchmark::kSecond: return 1e9;
        }
        return 1;
    }
    std::map<std::string, double> medians_;
};

// A time in the unit that reads best.
inline std::string formatTime(double ns) {
    char buf[64];
    if (ns < 1e3)
        std::snprintf(buf, sizeof buf, "%.0f ns", ns);
    else if (ns < 1e6)
        std::snprintf(buf, sizeof buf, "%.2f us", ns / 1e3);
    else if (ns < 1e9)
        std::snprintf(buf, sizeof buf, "%.2f ms", ns / 1e6);
    else
        std::snprintf(buf, sizeof buf, "%.2f s", ns / 1e9);
    return buf;
}

// One mark: `ratio` against `limit`, met when at most the limit (or at least
// it, with atLeast).
inline bool printMark(const std::string& label, const std::string& ours, const std::string& reference, double ratio,
                      double limit, bool atLeast = false) {
    const bool met = ratio > 0 && (atLeast ? ratio >= limit : ratio <= limit);
    char r[32], m[32];
    std::snprintf(r, sizeof r, "%.2fx", ratio);
    std::snprintf(m, sizeof m, "%s %gx", atLeast ? ">=" : "<=", limit);
    std::printf("mark\t%s\t%s\t%s\t%s\t%s\t%s\n", label.c_str(), ours.c_str(), reference.c_str(), r, m,
                met ? "yes" : "NO");
    std::fflush(stdout);
    return met;
}

// A mark with no reference: a count or a size against its limit.
inline bool printPlainMark(const std::string& label, const std::string& ours, double value, double limit,
                           const std::string& limitText) {
    const bool met = value < limit;
    std::printf("mark\t%s\t%s\t-\t-\t%s\t%s\n", label.c_str(), ours.c_str(), limitText.c_str(), met ? "yes" : "NO");
    std::fflush(stdout);
    return met;
}

// A figure printed for reference, with no mark.
inline void printInfo(const std::string& label, const std::string& ours, const std::string& reference = "-",
                      const std::string& ratio = "-") {
    std::printf("info\t%s\t%s\t%s\t%s\t-\t-\n", label.c_str(), ours.c_str(), reference.c_str(), ratio.c_str());
    std::fflush(stdout);
}

// Runs the registered benchmarks with the median reporter. The repetitions
// of the benchmarks take turns, so a busy moment of the machine falls on both
// sides of a ratio alike (options given on the command line still win).
inline MedianReporter& runAll(int argc, char** argv) {
    static MedianReporter reporter;
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args(argv, argv + argc);
    args.insert(args.begin() + (argc > 0 ? 1 : 0), interleave);
    int n = int(args.size());
    benchmark::Initialize(&n, args.data());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return reporter;
}

}  // namespace bench
