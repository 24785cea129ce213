// Runs the orvanta program as a user would and collects what it leaves.
#pragma once

#include <string>
#include <vector>

namespace clitest {

struct RunResult {
    int status = -1;  // exit status; -1 when it did not exit normally (signal, timeout)
    int signal = 0;   // the signal that ended it, if one did
    std::string out;
    std::string err;
};

// A program left running, to be signalled and then waited for.
struct Started {
    int pid = -1;
    std::string outPath, errPath;
    std::string error;  // why it did not start
};
Started startProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& extraEnv = {}, const std::string& cwd = "");
// Waits until it exits (killed after timeoutSeconds) and collects its output.
RunResult finishProgram(Started& started, int timeoutSeconds = 120);

// args without the program; extraEnv as "NAME=value", or "-NAME" to leave NAME out.
RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& extraEnv = {}, int timeoutSeconds = 120,
                     const std::string& cwd = "");

// A fresh, empty folder for one test under the build's work folder.
std::string freshDir(const std::string& name);
bool writeText(const std::string& path, const std::string& text);
std::string readText(const std::string& path);
bool exists(const std::string& path);
std::vector<std::string> lines(const std::string& text);

}  // namespace clitest
