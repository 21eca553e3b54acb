#include "engine/platform/SystemUrlLauncher.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Excerpt.h"
#include "engine/core/Log.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <system_error>
#include <thread>

extern char** environ;

namespace engine {

namespace {

std::atomic<int> unreaped{0};

// Waits for the opener and logs it when it did not open the URL: the launch itself only
// says that the opener started.
void Reap(pid_t pid, std::string opener, std::string url) {
    int status = 0;
    pid_t result;
    while ((result = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    std::string failure;
    if (result < 0)
        failure = "its end could not be seen (" + std::string(std::strerror(errno)) + ")";
    else if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        failure = "it exited with status " + std::to_string(WEXITSTATUS(status));
    else if (WIFSIGNALED(status))
        failure = "it was ended by signal " + std::to_string(WTERMSIG(status));
    if (!failure.empty())
        Log::Error("Opening " + Excerpt(url, 200) + " failed: " + Excerpt(opener, 200) + " " +
                   failure + ".");
    --unreaped;
}

std::vector<std::string> PlatformOpener() {
#if defined(__APPLE__)
    return {"open"};
#else
    return {"xdg-open"};
#endif
}

// posix_spawn's attribute objects, released whichever way Launch returns.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

}  // namespace

SystemUrlLauncher::SystemUrlLauncher() : command_(PlatformOpener()) {}

SystemUrlLauncher::SystemUrlLauncher(std::vector<std::string> command)
    : command_(std::move(command)) {}

bool SystemUrlLauncher::Launch(const std::string& url, std::string& error) {
    if (command_.empty() || command_.front().empty()) {
        error = "no opener command";
        return false;
    }
    std::vector<char*> argv;
    for (std::string& part : command_) argv.push_back(part.data());
    std::string urlArgument = url;
    argv.push_back(urlArgument.data());
    argv.push_back(nullptr);

    SpawnSetup setup;
    // The opener must not read the game's terminal, and signals the game ignores or blocks
    // (SIGPIPE, say) must not stay ignored in a browser started from it.
    posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&setup.attributes, &signals);
    sigaddset(&signals, SIGPIPE);
    sigaddset(&signals, SIGCHLD);
    posix_spawnattr_setsigdefault(&setup.attributes, &signals);
    posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    const int result =
        posix_spawnp(&pid, argv[0], &setup.actions, &setup.attributes, argv.data(), environ);
    if (result != 0) {
        error = "cannot start " + command_.front() + ": " + std::strerror(result);
        return false;
    }
    ++unreaped;
    try {
        std::thread(Reap, pid, command_.front(), url).detach();
    } catch (const std::system_error&) {
        // No thread to spare: wait here rather than leave a zombie. Openers hand the URL over
        // and exit, so this is short.
        Reap(pid, command_.front(), url);
    }
    return true;
}

int SystemUrlLauncher::Unreaped() {
    return unreaped.load();
}

}  // namespace engine
