#pragma once
// This program started again as a second process with other arguments, its standard input
// and output connected to the first one by pipes.

#include <string>
#include <sys/types.h>
#include <vector>

namespace velkor::bench {

class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& arguments);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Writes a line to the child's standard input.
    void sendLine(const std::string& line);
    // Everything the child writes until it ends, then its exit status (-1 when killed).
    std::string readAllAndWait(int& status);

private:
    pid_t pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
};

}  // namespace velkor::bench
