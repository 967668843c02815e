/*
 * Forks a child that reports over a pipe, one byte when the work starts and one when it ends, and
 * kills it from the parent.
 */
#include "KilledChild.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>
#include <tuple>

#include <sys/wait.h>
#include <unistd.h>

namespace Testing {

std::chrono::steady_clock::duration RunInChildAndKill(const std::function<void()>& prepare,
                                                      const std::function<void()>& work,
                                                      std::optional<std::chrono::steady_clock::duration> killAfter) {
    // The child says when `work` begins, and when it has ended.
    int pipe[2];
    EXPECT_EQ(::pipe(pipe), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(pipe[0]);
        const auto signal = [&] { std::ignore = write(pipe[1], "!", 1); };
        if (prepare)
            prepare();
        signal();
        work();
        signal();
        // Leaves without exit handlers or static destructors, which belong to the parent's test
        // program.
        _exit(0);
    }
    // With the parent's write end closed, a child that dies early ends the reads below instead of
    // blocking them forever.
    close(pipe[1]);
    char mark;
    std::ignore = read(pipe[0], &mark, 1);
    const auto start = std::chrono::steady_clock::now();
    if (killAfter)
        std::this_thread::sleep_for(*killAfter);
    else
        std::ignore = read(pipe[0], &mark, 1);
    // A child that has already ended stays a zombie until waitpid, so its id cannot have passed to
    // another process.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(pipe[0]);
    return std::chrono::steady_clock::now() - start;
}

} // namespace Testing
