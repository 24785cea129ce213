/*
 * Runs a program as a child process with its output sent to files, waits for it with a time limit,
 * and hands back how it ended and what it wrote. startProgram and finishProgram are two halves
 * joined by a Started, which carries the pid and the file paths; runProgram does both in a row.
 * Files rather than pipes mean a child that writes a lot never blocks while nobody reads. The
 * other functions are small file and text helpers for the tests.
 */
#include "Run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace clitest {

Started startProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& extraEnv, const std::string& cwd) {
    Started started;
    // With the pid in the name, this keeps output files apart both within one test process and
    // between processes sharing the work folder.
    static int serial = 0;
    std::string base = std::string(ORVANTA_CLI_WORK) + "/run-" + std::to_string(::getpid()) + "-" +
                       std::to_string(serial++);
    started.outPath = base + ".out";
    started.errPath = base + ".err";
    ::mkdir(ORVANTA_CLI_WORK, 0777);

    // argv and envp point into argvStore and envStore, so both stores must be complete before the
    // pointers are taken and stay alive until the spawn.
    std::vector<std::string> argvStore{program};
    argvStore.insert(argvStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argvStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore;
    // A variable given here replaces the inherited one of the same name.
    auto nameOf = [](const std::string& e) { return e.substr(0, e.find('=')); };
    for (char** e = environ; *e; ++e) {
        bool replaced = false;
        // Given "HOME=/t" and "-LANG", the inherited HOME and LANG are both dropped here; the loop
        // below then adds HOME=/t alone.
        for (const auto& x : extraEnv)
            replaced = replaced || nameOf(x) == nameOf(*e) || x == "-" + nameOf(*e);
        if (!replaced) envStore.emplace_back(*e);
    }
    for (const auto& e : extraEnv)
        if (e.rfind("-", 0) != 0) envStore.push_back(e);
    std::vector<char*> envp;
    for (auto& e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // File actions run in the order added: the output files are opened before the change of
    // folder, so cwd does not affect where their paths lead.
    posix_spawn_file_actions_addopen(&actions, 1, started.outPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, started.errPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    pid_t pid = 0;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // started.pid is still -1 here, which is how finishProgram knows there is nothing to wait for.
    if (rc != 0) {
        started.error = "cannot start " + program;
        return started;
    }
    started.pid = pid;
    return started;
}

RunResult finishProgram(Started& started, int timeoutSeconds) {
    RunResult r;
    if (started.pid <= 0) {
        r.err = started.error;
        return r;
    }
    pid_t pid = started.pid;
    // Cleared before waiting, so a second call returns at once instead of waiting for a pid that
    // is already reaped.
    started.pid = -1;
    int wstatus = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    while (true) {
        // WNOHANG returns at once while the child runs, so the deadline can be checked about every
        // 5 ms.
        pid_t w = ::waitpid(pid, &wstatus, WNOHANG);
        if (w == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &wstatus, 0);
            // The blocking wait above has reaped the killed child, so the result shows signal
            // SIGKILL and status -1.
            r.err = "timed out\n";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFEXITED(wstatus)) r.status = WEXITSTATUS(wstatus);
    if (WIFSIGNALED(wstatus)) r.signal = WTERMSIG(wstatus);
    r.out = readText(started.outPath);
    // Appended, so a timeout note stays in front of what the program itself wrote.
    r.err += readText(started.errPath);
    ::unlink(started.outPath.c_str());
    ::unlink(started.errPath.c_str());
    return r;
}

RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& extraEnv, int timeoutSeconds,
                     const std::string& cwd) {
    Started started = startProgram(program, args, extraEnv, cwd);
    return finishProgram(started, timeoutSeconds);
}

std::string freshDir(const std::string& name) {
    std::string dir = std::string(ORVANTA_CLI_WORK) + "/" + name;
    std::string cmd = "rm -rf '" + dir + "' && mkdir -p '" + dir + "'";
    // rm comes first so nothing from an earlier run survives. An empty result means the folder
    // could not be made.
    if (std::system(cmd.c_str()) != 0) return "";
    return dir;
}

bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

// A file that cannot be opened reads as "", the same as an empty one; use exists() to tell them
// apart.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// True for folders as well as files.
bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Drops empty lines, so an index here is not a line number in the text. A last line without a
// newline is kept.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) out.push_back(line);
    return out;
}

}  // namespace clitest
