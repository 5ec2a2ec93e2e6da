/*
 * Runs the program a second time as a child, using two pipes, fork and execv. The constructor
 * keeps the write end of the child's input and the read end of its output, which sendLine and
 * readAllAndWait then use. Once readAllAndWait has collected the child it clears the pid, so the
 * destructor signals and waits only for a child not yet collected.
 */
#include "bench/net_loopback/child_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <stdexcept>

namespace velkor::bench {

ChildProcess::ChildProcess(const std::vector<std::string>& arguments) {
    int input[2];
    int output[2];
    if (pipe(input) != 0 || pipe(output) != 0) {
        throw std::runtime_error("no pipes for the receiving process");
    }
    pid_ = fork();
    if (pid_ < 0) {
        throw std::runtime_error("the receiving process cannot be started");
    }
    if (pid_ == 0) {
        dup2(input[0], STDIN_FILENO);
        dup2(output[1], STDOUT_FILENO);
        close(input[0]);
        close(input[1]);
        close(output[0]);
        close(output[1]);
        std::vector<char*> argv;
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        // The path picks the running binary, so the first of the arguments is only the name the
        // child sees as argv[0].
        execv("/proc/self/exe", argv.data());
        // Reached only when execv fails; _exit skips the exit handlers and stream buffers copied
        // from the parent.
        _exit(127);
    }
    // While the parent held output[1] itself, the read loop in readAllAndWait would never see end
    // of file.
    close(input[0]);
    close(output[1]);
    toChild_ = input[1];
    fromChild_ = output[0];
}

ChildProcess::~ChildProcess() {
    if (toChild_ >= 0) {
        close(toChild_);
    }
    if (fromChild_ >= 0) {
        close(fromChild_);
    }
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

void ChildProcess::sendLine(const std::string& line) {
    const std::string text = line + "\n";
    if (write(toChild_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        throw std::runtime_error("the receiving process does not listen");
    }
}

std::string ChildProcess::readAllAndWait(int& status) {
    std::string text;
    std::array<char, 4096> buffer{};
    for (ssize_t size = read(fromChild_, buffer.data(), buffer.size()); size > 0;
         size = read(fromChild_, buffer.data(), buffer.size())) {
        text.append(buffer.data(), static_cast<std::size_t>(size));
    }
    int raw = 0;
    waitpid(pid_, &raw, 0);
    pid_ = -1;
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return text;
}

}  // namespace velkor::bench
