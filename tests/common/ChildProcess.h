#pragma once

// Work done in a forked child, on POSIX systems: as an unprivileged user
// when the tests run as root, or where a fault may hang or end the process.
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

namespace testing_child {

struct User {
    uid_t uid;
    gid_t gid;
};

// An unprivileged user for root to drop to.
inline User Nobody() {
    const passwd* nobody = ::getpwnam("nobody");
    return nobody != nullptr ? User{nobody->pw_uid, nobody->pw_gid} : User{65534, 65534};
}

inline bool IsRoot() { return ::geteuid() == 0; }

// Runs `body` in a child process, as `user` when one is given, and returns
// what the body found wrong, or how the child ended when it did not say.
// With `seconds`, a child still running then is ended by SIGALRM.
inline std::string InChild(const std::function<std::string()>& body, const User* user = nullptr,
                           unsigned seconds = 0) {
    int pipe[2];
    if (::pipe(pipe) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        if (seconds > 0) ::alarm(seconds);
        std::string problem;
        if (user != nullptr && (::setgroups(0, nullptr) != 0 || ::setgid(user->gid) != 0 ||
                                ::setuid(user->uid) != 0)) {
            problem = std::string("cannot become the user: ") + std::strerror(errno);
        } else {
            problem = body();
        }
        problem += '\n';
        [[maybe_unused]] const ssize_t written = ::write(pipe[1], problem.data(), problem.size());
        ::_exit(0);
    }
    ::close(pipe[1]);
    std::string said;
    char buffer[512];
    ssize_t got;
    while ((got = ::read(pipe[0], buffer, sizeof buffer)) > 0) said.append(buffer, got);
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (said.empty() || said.back() != '\n')
        return "the child ended with status " + std::to_string(status);
    said.pop_back();
    return said;
}

}  // namespace testing_child
