/*
 * Starts the velkor_content program as a child process and blocks until it has ended.
 */
#include "tests/support/content_generator.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

extern char** environ;

namespace velkor::test {

std::filesystem::path contentGeneratorPath() {
    // Starts from the running program's resolved path, so the working directory does not matter:
    // /build/some_test gives /build/tools/velkor_content.
    return std::filesystem::canonical("/proc/self/exe").parent_path() / "tools" / "velkor_content";
}

int runContentGenerator(const std::filesystem::path& folder) {
    std::string program = contentGeneratorPath().string();
    std::string output = folder.string();
    char* argv[] = {program.data(), output.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Redirects the child's standard output only; its standard error still goes where the caller's
    // does.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return -1;
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal has no exit status and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace velkor::test
