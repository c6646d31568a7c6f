#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace quillforge::testing {

// A program started without a shell and without fork (posix_spawn), with a pipe to its standard input and one from
// its standard output. One that is still running when the object goes is killed and reaped.
class ChildProcess {
public:
    explicit ChildProcess(std::vector<std::string> const& argv);
    ~ChildProcess();
    ChildProcess(ChildProcess const&) = delete;
    ChildProcess& operator=(ChildProcess const&) = delete;

    pid_t pid() const { return m_pid; }
    bool started() const { return m_pid > 0; }

    // False once the program has closed its end.
    bool write(std::string_view text);
    // The next line of its output without the line feed; none at the end of its output.
    std::optional<std::string> read_line();

    // Sends `signal` and answers the wait status.
    int kill_and_wait(int signal);

private:
    pid_t m_pid = -1;
    int m_input = -1;
    int m_output = -1;
    std::string m_buffered;
};

}
