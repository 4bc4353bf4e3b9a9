// How late the SDL host's real waits return: pc::delay and pc::waitForTick on a running SDL host, each
// measured on the steady clock against the moment it was asked to wake. Built and run by
// bench/measure_wait_overshoot.sh (it needs a display; the script provides a virtual one).
//
// Whether a late wait is the host's or the machine's: each wait also reads how long the thread stood
// in the run queue meanwhile (runnable, but every core busy with other work; /proc/thread-self/schedstat,
// second field), and each wait of the host is followed by a bare clock_nanosleep of the same length
// measured the same way. Lateness the run queue accounts for is the machine's; what is left is the
// host's own, which the limit judges.
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/hosts/sdl.h"
#include "platform/hosts/sdl_audio.h"
#include "platform/pc.h"

namespace {

using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

double cpuSeconds() {
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Time this thread has spent runnable but not running, in ms (0 where the kernel keeps no such count).
double runQueueMs() {
    std::FILE* f = std::fopen("/proc/thread-self/schedstat", "r");
    if (f == nullptr)
        return 0;
    unsigned long long running = 0;
    unsigned long long waiting = 0;
    const int n = std::fscanf(f, "%llu %llu", &running, &waiting);
    std::fclose(f);
    return n == 2 ? static_cast<double>(waiting) / 1e6 : 0;
}

struct Summary {
    double mean = 0;
    double worst = 0;
};

Summary summarise(const std::vector<double>& late) {
    Summary s;
    for (double v : late) {
        s.mean += v;
        s.worst = std::max(s.worst, v);
    }
    if (!late.empty())
        s.mean /= static_cast<double>(late.size());
    return s;
}

// Every wait of the host and every bare sleep: how late it was, and how much of that the thread spent
// in the run queue.
struct Lateness {
    double worst = 0;        // the latest wait
    double worstQueued = 0;  // the run-queue time in that wait
    double worstOwn = 0;     // the most any wait was late beyond its run-queue time
    double worstBare = 0;    // the latest bare sleep
    double worstBareQueued = 0;
};
Lateness lateness;

void noteWait(double late, double queued) {
    if (late > lateness.worst) {
        lateness.worst = late;
        lateness.worstQueued = queued;
    }
    lateness.worstOwn = std::max(lateness.worstOwn, late - std::min(late, queued));
}

// A bare sleep of ms beside each wait of the host: what the machine alone does to a wait.
void bareSleep(double ms) {
    const double queuedBefore = runQueueMs();
    const Clock::time_point start = Clock::now();
    timespec length = {};
    length.tv_sec = static_cast<time_t>(ms / 1000);
    length.tv_nsec = static_cast<long>((ms - static_cast<double>(length.tv_sec) * 1000) * 1e6);
    while (clock_nanosleep(CLOCK_MONOTONIC, 0, &length, &length) != 0) {
    }
    const double late = std::max(0.0, msBetween(start, Clock::now()) - ms);
    if (late > lateness.worstBare) {
        lateness.worstBare = late;
        lateness.worstBareQueued = runQueueMs() - queuedBefore;
    }
}

int measure() {
    int driver = pc::Detect;
    int mode = 0;
    pc::initgraph(&driver, &mode, "");
    pc::delay(50);  // let the window settle
    std::printf("%-22s %8s %12s %12s\n", "wait", "count", "mean late", "worst late");
    double worstOverall = 0;
    const double cpuBefore = cpuSeconds();
    const Clock::time_point wallBefore = Clock::now();
    for (unsigned ms : {1u, 5u, 16u, 55u, 100u}) {
        std::vector<double> late;
        for (int i = 0; i < 20; ++i) {
            // delay(n) waits until the host's millisecond count has advanced by n; the count is whole
            // milliseconds, so the wait may be up to 1 ms shorter than n, never later than n + overshoot.
            const double queuedBefore = runQueueMs();
            const Clock::time_point start = Clock::now();
            pc::delay(ms);
            late.push_back(std::max(0.0, msBetween(start, Clock::now()) - ms));
            noteWait(late.back(), runQueueMs() - queuedBefore);
            bareSleep(ms);
            // A change each time, so that the frame is presented at the wait as in a real animation.
            pc::putpixel(i, 0, i & 15);
        }
        const Summary s = summarise(late);
        worstOverall = std::max(worstOverall, s.worst);
        std::printf("delay(%3u)             %8zu %9.3f ms %9.3f ms\n", ms, late.size(), s.mean, s.worst);
    }
    {
        // Once aligned on a tick, each wait for the next one should take exactly the ticks' spacing on
        // the host's millisecond clock (the tick is due at ceil(tick * 10000 / 182) ms). What a wait takes
        // beyond that, summed up, is how far behind the ticks the waits have fallen (less the small
        // lateness of the aligning wait itself).
        auto dueMs = [](long tick) {
            return static_cast<double>((static_cast<int64_t>(tick) * 10000 + 181) / 182);
        };
        pc::waitForTick(pc::clock() + 1);
        std::vector<double> late;
        double behind = 0;
        double queued = 0;  // run-queue time since the aligning wait, as behind is summed
        for (int i = 0; i < 30; ++i) {
            const long tick = pc::clock() + 1;
            const double queuedBefore = runQueueMs();
            const Clock::time_point start = Clock::now();
            pc::waitForTick(tick);
            behind += msBetween(start, Clock::now()) - (dueMs(tick) - dueMs(tick - 1));
            queued += runQueueMs() - queuedBefore;
            late.push_back(std::max(0.0, behind));
            noteWait(late.back(), queued);
            pc::putpixel(i, 1, i & 15);
        }
        const Summary s = summarise(late);
        worstOverall = std::max(worstOverall, s.worst);
        std::printf("waitForTick(next)      %8zu %9.3f ms %9.3f ms\n", late.size(), s.mean, s.worst);
    }
    const double wall = msBetween(wallBefore, Clock::now()) / 1000.0;
    const double cpu = cpuSeconds() - cpuBefore;
    {
        // After a tone the audio device has to be started, and some time later let go (or paused);
        // neither may make a wait late. Waits of one frame for about 5 s after each of three tones.
        std::vector<double> late;
        double worstAt = 0;
        double idleCpuBefore = cpuSeconds();
        Clock::time_point idleStart = Clock::now();
        for (int tone = 0; tone < 3; ++tone) {
            pc::sound(440 + 110 * tone);
            const Clock::time_point toneStart = Clock::now();
            pc::delay(100);
            pc::nosound();
            for (int i = 0; i < 300; ++i) {
                const double queuedBefore = runQueueMs();
                const Clock::time_point start = Clock::now();
                pc::delay(16);
                const double l = std::max(0.0, msBetween(start, Clock::now()) - 16);
                noteWait(l, runQueueMs() - queuedBefore);
                if (i % 10 == 0)
                    bareSleep(16);
                if (l > summarise(late).worst)
                    worstAt = msBetween(toneStart, start);
                late.push_back(l);
                pc::putpixel(i % 64, 2, i & 15);
            }
        }
        const double idleCpu =
            100.0 * (cpuSeconds() - idleCpuBefore) / (msBetween(idleStart, Clock::now()) / 1000.0);
        const Summary s = summarise(late);
        worstOverall = std::max(worstOverall, s.worst);
        std::printf("delay( 16) after tones %8zu %9.3f ms %9.3f ms  (worst %.0f ms after its tone began)\n",
                    late.size(), s.mean, s.worst, worstAt);
        std::printf("CPU while waiting after tones: %.1f %% of one core\n", idleCpu);
    }
    bool idleAfterSpeechOk = true;
    {
        // Read-aloud: an utterance made on the speech worker and mixed into the stream while the
        // program waits a frame at a time; then the CPU from a second after it ended, when the device
        // should have been let go.
        std::vector<double> late;
        pc::speak("Ann has 3 crayons. Ben has 4 crayons. How many crayons do they have together?");
        const Clock::time_point speechStart = Clock::now();
        for (;;) {
            const pc::SdlAudioInfo info = pc::sdlAudioInfo();
            if (!info.speaking &&
                (info.speechSamplesPlayed > 0 || msBetween(speechStart, Clock::now()) > 3000))
                break;
            if (msBetween(speechStart, Clock::now()) > 20000)
                break;
            const Clock::time_point start = Clock::now();
            pc::delay(16);
            late.push_back(std::max(0.0, msBetween(start, Clock::now()) - 16));
            pc::putpixel(static_cast<int>(late.size() % 64), 3, static_cast<int>(late.size() & 15));
        }
        const pc::SdlAudioInfo info = pc::sdlAudioInfo();
        const double spokenS =
            info.sampleRate > 0 ? static_cast<double>(info.speechSamplesPlayed) / info.sampleRate : 0;
        const Summary s = summarise(late);
        worstOverall = std::max(worstOverall, s.worst);
        std::printf("delay( 16) in speech   %8zu %9.3f ms %9.3f ms  (%.1f s of speech played)\n", late.size(),
                    s.mean, s.worst, spokenS);
        pc::delay(1000);
        const bool deviceOpen = pc::sdlAudioInfo().open;
        const double cpuBefore = cpuSeconds();
        const Clock::time_point idleStart = Clock::now();
        for (int i = 0; i < 10; ++i) pc::delay(1000);
        const double idleCpu =
            100.0 * (cpuSeconds() - cpuBefore) / (msBetween(idleStart, Clock::now()) / 1000.0);
        idleAfterSpeechOk = idleCpu < 0.5 && spokenS > 1.0;
        std::printf(
            "CPU from 1 s after speech ended, 10 s: %.2f %% of one core (limit 0.5 %%), device %s: %s\n",
            idleCpu, deviceOpen ? "still open" : "let go", idleAfterSpeechOk ? "ok" : "TOO MUCH");
    }
    double load = 0;
    if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1)
            load = 0;
        std::fclose(f);
    }
    std::printf(
        "worst overshoot %.3f ms, of which %.3f ms in the run queue (the machine's: runnable, every "
        "core busy); load average %.1f\n",
        worstOverall, lateness.worstQueued, load);
    std::printf("bare clock_nanosleep beside them: worst %.3f ms late, of which %.3f ms in the run queue\n",
                lateness.worstBare, lateness.worstBareQueued);
    std::printf("worst lateness of the host's own (beyond its run-queue time) %.3f ms (limit 4 ms): %s\n",
                lateness.worstOwn, lateness.worstOwn <= 4.0 ? "ok" : "TOO LATE");
    std::printf("CPU while waiting: %.1f %% of one core over %.1f s\n", 100.0 * cpu / wall, wall);
    return lateness.worstOwn <= 4.0 && idleAfterSpeechOk ? 0 : 1;
}

}  // namespace

int main() {
    pc::RunOptions run;
    pc::WindowOptions options;
    options.scale = 1;
    run.readAloud = true;  // nothing is said before the speech measurement
    return pc::runSdl(run, options, measure);
}
