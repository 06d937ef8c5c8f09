/*
 * Brings a rendered buffer to its final level and stores it. Master() alternates a gain, measured
 * by ActiveRmsDb(), with the limiter, so the buffer changes in place and must be mastered before
 * WriteWav() quantizes it. The measuring functions leave their input untouched.
 */
#include "Master.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>

#include "Wav.h"

namespace sfx {
namespace {

constexpr int kWindow = kRate / 100;  // 10 ms

double ToDb(double v) {
    return 20.0 * std::log10(std::max(v, 1e-12));
}

// Gain curve that keeps |x * gain| <= ceiling: the needed gain is taken as the minimum over a look-ahead
// window (so it is already down when the peak arrives), then smoothed with a fast attack and slow release.
void Limit(Buffer& b, double ceiling) {
    const int lookAhead = Samples(0.002);
    const double release = std::exp(-1.0 / (0.08 * kRate));
    const int n = int(b.size());
    std::vector<double> need(n);
    for (int i = 0; i < n; ++i) need[i] = std::min(1.0, ceiling / std::max(1e-9, double(std::fabs(b[i]))));
    // Sliding minimum over [i, i + lookAhead].
    std::vector<double> windowMin(n);
    std::deque<int> q;
    // Scanning backwards, the deque keeps needed gains rising from front to back. The front is
    // therefore the window's minimum and also its latest index, the first to expire.
    for (int i = n - 1; i >= 0; --i) {
        while (!q.empty() && need[q.back()] >= need[i]) q.pop_back();
        q.push_back(i);
        while (q.front() > i + lookAhead) q.pop_front();
        windowMin[i] = need[q.front()];
    }
    double g = 1.0;
    for (int i = 0; i < n; ++i) {
        double target = windowMin[i];
        // Gain drops at once but recovers exponentially: after 80 ms about 37% of the gap to the
        // target remains.
        g = target < g ? target : target + (g - target) * release;
        g = std::min(g, need[i]);
        b[i] = float(b[i] * g);
    }
}

}  // namespace

double ActiveRmsDb(const Buffer& b) {
    std::vector<double> energy;
    for (size_t i = 0; i + kWindow <= b.size(); i += kWindow) {
        double e = 0;
        for (int k = 0; k < kWindow; ++k) e += double(b[i + k]) * b[i + k];
        energy.push_back(e / kWindow);
    }
    if (energy.empty()) return -240;
    double loudest = *std::max_element(energy.begin(), energy.end());
    double sum = 0;
    int count = 0;
    for (double e : energy) {
        // Energies are squared, so a ratio of 0.01 is -20 dB. In pure silence every window passes
        // (0 >= 0), which keeps count above zero.
        if (e >= loudest * 0.01) {  // within 20 dB
            sum += e;
            ++count;
        }
    }
    return ToDb(std::sqrt(sum / count));
}

double PeakDb(const Buffer& b) {
    double peak = 0;
    for (float x : b) peak = std::max(peak, double(std::fabs(x)));
    return ToDb(peak);
}

void Master(Buffer& b, double targetRmsDb, double ceilingDb) {
    const double ceiling = DbToGain(ceilingDb - 0.2);  // margin for 16-bit rounding
    // Limiting peaks also lowers the RMS, so each pass measures again and makes up the loss. The
    // count is fixed, so heavily limited sounds may end below the target.
    for (int pass = 0; pass < 4; ++pass) {
        double gain = DbToGain(targetRmsDb - ActiveRmsDb(b));
        for (float& x : b) x = float(x * gain);
        Limit(b, ceiling);
    }
    double peak = DbToGain(PeakDb(b));
    if (peak > ceiling) {
        for (float& x : b) x = float(x * ceiling / peak);
    }
}

bool WriteWav(const std::string& path, const Buffer& b, int rate) {
    std::vector<int16_t> samples;
    samples.reserve(b.size());
    for (float x : b) samples.push_back(int16_t(std::lround(std::clamp(double(x), -1.0, 1.0) * 32767.0)));
    const std::string s = WavBytes(samples, uint32_t(rate));

    std::filesystem::path target(path);
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    std::string temp = path + ".part";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    bool ok = f && std::fwrite(s.data(), 1, s.size(), f) == s.size();
    // Closing flushes buffered data, so a full disk may show up only here; the rename must wait
    // for it.
    if (f && std::fclose(f) != 0) ok = false;
    if (ok) std::filesystem::rename(temp, target, ec);
    if (!ok || ec) {
        std::fprintf(stderr, "brittle_sfx: cannot write %s\n", path.c_str());
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace sfx
