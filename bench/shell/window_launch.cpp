// Time to a viewable window, process against process: starts a bare Qt main window of the same size (this
// binary with --bare) and each PROGRAM in turn, A B A B ..., and times each from the start of the process
// to the X server's MapNotify of its 1000-wide top-level window. With --rss-after MS it also reads each
// program's resident size MS after its window mapped. Prints each run, then the medians and the ratio
// of each program's to the bare window's (two programs: an earlier build against this one).
// Needs an X server (DISPLAY); bench/shell/window_launch.sh runs it on Xvfb with a world of its own.
// usage: bench_window_launch [--runs N] [--rss-after MS] PROGRAM [PROGRAM...]
//        bench_window_launch --bare
#include <QApplication>
#include <QMainWindow>
#include <QStyleFactory>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1000;
constexpr int kHeight = 700;
constexpr int kLongestWaitMs = 20000;

int bareWindow(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.setFixedSize(kWidth, kHeight);
    window.show();
    return app.exec();
}

struct XServer {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;

    bool open()
    {
        connection = xcb_connect(nullptr, nullptr);
        if (!connection || xcb_connection_has_error(connection))
            return false;
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection);
        return true;
    }

    [[nodiscard]] int width(xcb_window_t window) const
    {
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr), &std::free);
        return geometry ? geometry->width : 0;
    }

    // Waits for a top-level window of the width to be mapped; false after `deadline`.
    bool waitForMap(Clock::time_point deadline) const
    {
        const int fd = xcb_get_file_descriptor(connection);
        while (Clock::now() < deadline) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
                const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                                    width(reinterpret_cast<xcb_map_notify_event_t*>(event)->window) == kWidth;
                std::free(event);
                if (mapped)
                    return true;
            }
            pollfd wait{fd, POLLIN, 0};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            poll(&wait, 1, int(std::max<long long>(1, left.count())));
        }
        return false;
    }

    void drain() const
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection))
            std::free(event);
    }
};

long residentKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

struct Run {
    double ms = -1;
    long rssKb = -1;
};

std::optional<Run> timeOne(const XServer& display, const std::vector<std::string>& command, int rssAfterMs)
{
    std::vector<char*> args;
    for (const std::string& arg : command)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    display.drain();
    const Clock::time_point start = Clock::now();
    // The children's console lines would mix with the results.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args[0], &quiet, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0)
        return std::nullopt;
    Run run;
    if (display.waitForMap(start + std::chrono::milliseconds(kLongestWaitMs)))
        run.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (run.ms >= 0 && rssAfterMs > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(rssAfterMs));
        run.rssKb = residentKb(pid);
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    if (run.ms < 0)
        return std::nullopt;
    return run;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--bare") == 0)
        return bareWindow(argc, argv);
    int runs = 15;
    int rssAfterMs = 0;
    int i = 1;
    for (; i + 1 < argc && argv[i][0] == '-'; i += 2) {
        if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--rss-after") == 0)
            rssAfterMs = std::atoi(argv[i + 1]);
    }
    if (i >= argc || runs < 1) {
        std::fprintf(stderr, "usage: %s [--runs N] [--rss-after MS] PROGRAM [PROGRAM...]\n", argv[0]);
        return 2;
    }
    XServer display;
    if (!display.open()) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    std::vector<std::vector<std::string>> programs;
    for (; i < argc; ++i)
        programs.push_back({argv[i]});
    std::string self(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", self.data(), self.size() - 1);
    if (length <= 0)
        return 2;
    self.resize(size_t(length));
    const std::vector<std::string> bareCommand{self, "--bare"};

    std::vector<double> bareMs;
    std::vector<std::vector<double>> programMs(programs.size());
    std::vector<std::vector<double>> programRssMb(programs.size());
    const auto failed = [] {
        std::fprintf(stderr, "a window did not show within %d ms\n", kLongestWaitMs);
        return 1;
    };
    // One launch of each first, unmeasured: it brings the files into the page cache.
    if (!timeOne(display, bareCommand, 0))
        return failed();
    for (const auto& program : programs) {
        if (!timeOne(display, program, 0))
            return failed();
    }
    for (int run = 0; run < runs; ++run) {
        const std::optional<Run> bare = timeOne(display, bareCommand, 0);
        if (!bare)
            return failed();
        bareMs.push_back(bare->ms);
        std::printf("run %2d: bare %7.1f ms", run + 1, bare->ms);
        for (size_t p = 0; p < programs.size(); ++p) {
            const std::optional<Run> b = timeOne(display, programs[p], rssAfterMs);
            if (!b)
                return failed();
            programMs[p].push_back(b->ms);
            std::printf(", program %zu %7.1f ms", p + 1, b->ms);
            if (b->rssKb >= 0) {
                programRssMb[p].push_back(double(b->rssKb) / 1024.0);
                std::printf(" %.1f MB", double(b->rssKb) / 1024.0);
            }
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    const double bareMedian = median(bareMs);
    std::printf("median of %d: bare %.1f ms\n", runs, bareMedian);
    for (size_t p = 0; p < programs.size(); ++p) {
        const double programMedian = median(programMs[p]);
        std::printf("program %zu (%s): %.1f ms, ratio %.2f", p + 1, programs[p][0].c_str(), programMedian,
                    programMedian / bareMedian);
        if (!programRssMb[p].empty())
            std::printf(", resident %d ms after the window %.1f MB", rssAfterMs, median(programRssMb[p]));
        std::printf("\n");
    }
    return 0;
}
