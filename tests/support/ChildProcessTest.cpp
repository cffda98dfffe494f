/*
 * Runs small sh scripts through ChildProcess to check environment changes, the routing of each
 * stream, exit statuses, writes to an ended child and a program that fails to start. It also
 * checks that ProcessListens sees a socket only while it listens.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "tests/support/ChildProcess.h"
#include "tests/support/ReadWholeFile.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using namespace quorrin::test;

ChildProcess Shell(const std::string& script, std::vector<std::string> environment = {})
{
    // sh is found on the PATH by posix_spawnp.
    return ChildProcess({"sh", "-c", script}, std::move(environment));
}

TEST(ChildProcess, TheGivenVariablesReplaceTheInheritedOnesAndABareNameTakesOneAway)
{
    ::setenv("QUORRIN_SUPPORT_SET", "inherited", 1);
    ::setenv("QUORRIN_SUPPORT_GONE", "inherited", 1);
    // ${VAR-unset} prints "unset" only when the variable is absent, so one line shows both the
    // override and the removal.
    ChildProcess child = Shell("echo \"$QUORRIN_SUPPORT_SET ${QUORRIN_SUPPORT_GONE-unset}\"",
                               {"QUORRIN_SUPPORT_SET=given", "QUORRIN_SUPPORT_GONE"});
    EXPECT_EQ(child.ReadLine(), "given unset");
    EXPECT_EQ(child.Wait(), 0);
    ::unsetenv("QUORRIN_SUPPORT_SET");
    ::unsetenv("QUORRIN_SUPPORT_GONE");
}

TEST(ChildProcess, InputOutputAndErrorsTakeTheirOwnWays)
{
    const TemporaryFolder folder("quorrin-support");
    ChildProcess child({.arguments = {"sh", "-c", "read line; echo \"out $line\"; echo \"err $line\" >&2"},
                        .outputPath = folder.Path() + "/out",
                        .captureErrors = true});
    // The script's read gets this line. Standard output goes to the file and standard error to the
    // pipe that ErrorOutput drains after Wait.
    child.WriteInput("1\n");
    EXPECT_EQ(child.Wait(), 0);
    EXPECT_EQ(ReadWholeFile(folder.Path() + "/out"), "out 1\n");
    EXPECT_EQ(child.ErrorOutput(), "err 1\n");
}

TEST(ChildProcess, TheExitStatusTellsAnExitCodeFromASignal)
{
    ChildProcess exits = Shell("exit 3");
    EXPECT_EQ(exits.Wait(), 3);
    // exec makes sleep the child itself, so the kill ends the process that Wait watches.
    ChildProcess killed = Shell("exec sleep 30");
    EXPECT_EQ(killed.Wait(std::chrono::milliseconds(50)), std::nullopt) << "still running";
    killed.Kill();
    EXPECT_EQ(killed.Wait(), 128 + SIGKILL);
}

TEST(ChildProcess, InputToAChildThatHasEndedIsDroppedAndTheTestGoesOn)
{
    ChildProcess ended = Shell("exit 0");
    ASSERT_EQ(ended.Wait(), 0);
    // No reader is left on the pipe, so these writes fail with EPIPE, and the test passes only if
    // this process survives them.
    ended.WriteInput(std::string(100000, 'x'));
    ended.WriteInput("more\n");
}

TEST(ProcessListens, OnceItsSocketListensAndNotWhenItIsOnlyBound)
{
    const TemporaryFolder folder("quorrin-listens");
    const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(server, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = folder.Path() + "/socket";
    ASSERT_LT(path.size(), sizeof address.sun_path);
    path.copy(address.sun_path, path.size());
    ASSERT_EQ(::bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // A socket that is bound but not listening lacks the flag for accepting connections.
    EXPECT_FALSE(ProcessListens(::getpid())) << "bound only";
    ASSERT_EQ(::listen(server, 5), 0);
    EXPECT_TRUE(ProcessListens(::getpid()));
    ::close(server);
    // Once closed, the socket no longer appears among this process's descriptors.
    EXPECT_FALSE(ProcessListens(::getpid())) << "closed";
}

TEST(ChildProcess, AProgramThatCannotStartHasNoOutputAndNoStatus)
{
    // posix_spawnp fails, so there is no pid. The output pipe has no writer left, so ReadLine
    // returns at once.
    ChildProcess missing({"/nonexistent/program"});
    EXPECT_FALSE(missing.Started());
    EXPECT_EQ(missing.ReadLine(), std::nullopt);
    EXPECT_EQ(missing.Wait(), std::nullopt);
}

}  // namespace
