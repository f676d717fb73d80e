// Start-up cost: runs numecho and the C stdio yardstick in turn, RUNS times
// each, in a folder that holds a small numbers.txt, standard output to
// /dev/null, and prints each one's median wall time per run and the ratio of
// the medians. Each run is one posix_spawn and one wait, so the figure is the
// program's own start, echo and exit, not a shell's.
//
// usage: small_file_bench NUMECHO YARDSTICK FOLDER [RUNS]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Seconds for one run of program, standard output to /dev/null.
double timed_run(const char* program) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(program), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid;
    if (posix_spawn(&pid, program, &actions, nullptr, argv, environ) != 0) {
        std::perror(program);
        std::exit(1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const auto stop = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", program);
        std::exit(1);
    }
    return std::chrono::duration<double>(stop - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: small_file_bench NUMECHO YARDSTICK FOLDER [RUNS]\n");
        return 2;
    }
    const int runs = argc > 4 ? std::atoi(argv[4]) : 300;
    if (chdir(argv[3]) != 0) {
        std::perror(argv[3]);
        return 1;
    }
    std::vector<double> numecho, yardstick;
    for (int k = 0; k < runs; ++k) {
        numecho.push_back(timed_run(argv[1]));
        yardstick.push_back(timed_run(argv[2]));
    }
    const double a = median(numecho), b = median(yardstick);
    std::printf("small file, %d runs each: numecho median %.3f ms, C stdio median %.3f ms, ratio %.3f\n", runs, a * 1e3,
                b * 1e3, a / b);
    return 0;
}
