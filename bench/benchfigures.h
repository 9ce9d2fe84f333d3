#pragma once
// Timing and reporting shared by the benchmarks: each figure is printed as
// one line "<figure-name> <value> <unit>". A figure measured at several
// sizes is printed at each with its lower bound (what the storage has to do
// at least for it, measured in the same run) and the ratio of the two, and
// then with its growth from 10k to 100k segments (and to 1M), on each site
// apart.

#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

inline double Ms(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(end - start).count();
}

inline double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

inline void Figure(const std::string& name, double value, const char* unit)
{
    std::printf("%s %.3f %s\n", name.c_str(), value, unit);
    std::fflush(stdout);
}

// Runs the measured work and its lower bound by turns, so that neither
// always finds the caches warm, and gives the medians of both; prepare, when
// given, runs untimed before each, told which comes next.
struct SideBySide {
    double Value = 0;
    double Bound = 0;
};

// The same for several pieces of work, each run once a round, the round
// starting one piece further each time: the median of each. prepare, when
// given, runs untimed before each, told its place in works.
inline std::vector<double> MeasureInTurns(int runs,
                                          const std::vector<std::function<void(int)>>& works,
                                          const std::function<void(size_t which)>& prepare = {})
{
    std::vector<std::vector<double>> times(works.size());
    for (int i = 0; i < runs; ++i) {
        for (size_t k = 0; k < works.size(); ++k) {
            const size_t which = (size_t(i) + 1 + k) % works.size();
            if (prepare)
                prepare(which);
            times[which].push_back(Ms([&] { works[which](i); }));
        }
    }
    std::vector<double> medians;
    for (const std::vector<double>& t : times)
        medians.push_back(Median(t));
    return medians;
}

inline SideBySide MeasureSideBySide(int runs, const std::function<void(int)>& work,
                                    const std::function<void(int)>& bound,
                                    const std::function<void(bool work)>& prepare = {})
{
    const std::vector<double> m = MeasureInTurns(runs, {work, bound}, [&](size_t which) {
        if (prepare)
            prepare(which == 0);
    });
    return {m[0], m[1]};
}

// The sizes a benchmark runs at: 1k, 10k and 100k segments, or the ones
// named on its command line.
inline std::vector<int> BenchSizes(int argc, char** argv)
{
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) {
        const int n = std::atoi(argv[i]);
        if (n > 0)
            sizes.push_back(n);
    }
    if (sizes.empty())
        sizes = {1000, 10000, 100000};
    return sizes;
}

// The same with 1M segments after them, for the figures that are to show
// how a million segments behave; SCALORA_BENCH_NO_1M=1 in the environment
// leaves that size out (it takes several minutes).
inline std::vector<int> BenchSizesToMillion(int argc, char** argv)
{
    std::vector<int> sizes = BenchSizes(argc, argv);
    if (argc <= 1 && qEnvironmentVariableIsEmpty("SCALORA_BENCH_NO_1M"))
        sizes.push_back(1000000);
    return sizes;
}

inline std::string SizeTag(int segments)
{
    if (segments % 1000000 == 0)
        return std::to_string(segments / 1000000) + "M";
    return segments % 1000 == 0 ? std::to_string(segments / 1000) + "k" : std::to_string(segments);
}

// Where a figure was measured: the size of the site, and the site's own
// tag after it ("" for the site in number order, "-shuffled" for the
// other), so that "refresh-10k" and "refresh-10k-shuffled" are the same
// figure on the two sites.
struct MeasuredOn {
    MeasuredOn(int segments, std::string site = {}) : Segments(segments), Site(std::move(site)) {}

    int Segments = 0;
    std::string Site;

    // "10k", "10k-shuffled"
    std::string Tag() const { return SizeTag(Segments) + Site; }
};

// Collects a figure's values per size and site and prints the growth at
// the end.
class SizedFigures
{
  public:
    // "<name>-<size><site>" (the median), "<name>-lower-bound-<size><site>"
    // and "<name>-over-lower-bound-<size><site>".
    void Report(const std::string& name, const MeasuredOn& on, const SideBySide& m,
                const char* unit = "ms")
    {
        const std::string tag = on.Tag();
        Figure(name + "-" + tag, m.Value, unit);
        Figure(name + "-lower-bound-" + tag, m.Bound, unit);
        Figure(name + "-over-lower-bound-" + tag, m.Bound > 0 ? m.Value / m.Bound : 0, "ratio");
        const std::pair<std::string, std::string> figure(name, on.Site);
        values_[figure][on.Segments] = m.Value;
        if (std::find(order_.begin(), order_.end(), figure) == order_.end())
            order_.push_back(figure);
    }

    // "<name>-growth-10k-to-100k<site>" (and from 1k to 100k, and from 100k
    // to 1M) for every figure measured at those sizes on that site.
    void ReportGrowth() const
    {
        for (const auto& figure : order_) {
            const auto& [name, site] = figure;
            const auto& at = values_.at(figure);
            const auto growth = [&](int from, int to, const char* tag) {
                if (at.count(from) && at.count(to) && at.at(from) > 0)
                    Figure(name + "-growth-" + tag + site, at.at(to) / at.at(from), "ratio");
            };
            growth(10000, 100000, "10k-to-100k");
            growth(1000, 100000, "1k-to-100k");
            growth(100000, 1000000, "100k-to-1M");
        }
    }

  private:
    // By the figure's name and site.
    std::map<std::pair<std::string, std::string>, std::map<int, double>> values_;
    std::vector<std::pair<std::string, std::string>> order_;
};
