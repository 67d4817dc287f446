// hopisle-save's cloud commands, run as a player's support would run them: against the test's
// stand-in of the game server, and against the real hopisle-server when it is built.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/StoragePaths.h"
#include "game/progress/PlayerData.h"
#include "game/services/CloudAccount.h"
#include "game/services/CloudSaveWire.h"
#include "tests/services/FakeCloudServer.h"
#include "tests/support/TempDataDir.h"

namespace {
struct Outcome {
    // Stays -1 when the program did not exit by itself, for instance when a signal ended it, so it
    // equals no exit code.
    int code = -1;
    std::string out, err;
};

// Makes one shell word of any text. Inside single quotes just the quote itself is special, so each
// one closes the word, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
    std::string q = "'";
    for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// A file that cannot be opened reads as empty text and raises no error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Bin(const std::string& name) { return std::string(HOPISLE_BIN_DIR) + "/" + name; }

// The game server program, started on a free port with its own data folder; stopped at the end.
class ServerProcess {
public:
    // Whatever goes wrong leaves base empty: no pipe, no fork, a program that does not start, or
    // no line in time. The caller has to check base before using it.
    ServerProcess(const std::string& program, const std::string& dataDir) {
        int out[2];
        if (::pipe(out) != 0) return;
        _pid = ::fork();
        // The child turns the pipe into its standard output and becomes the server. If that fails
        // it leaves through _exit, which skips the exit handlers and buffers copied from the test
        // process.
        if (_pid == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            ::execl(program.c_str(), program.c_str(), "--port", "0", "--data-dir", dataDir.c_str(), nullptr);
            ::_exit(127);
        }
        ::close(out[1]);
        // The read end stays open for the life of the server, since a later write to a pipe
        // without a reader would end it with SIGPIPE. The parent's write end is closed so that a
        // server that dies gives end of file instead of a wait.
        _out = out[0];
        // Its first line says where it listens.
        std::string line;
        char c = 0;
        // The 15 seconds count anew for each byte, as the line is read one character at a time to
        // stop right at its end.
        pollfd p{_out, POLLIN, 0};
        while (::poll(&p, 1, 15000) > 0 && ::read(_out, &c, 1) == 1 && c != '\n') line += c;
        const std::string said = "listening on ";
        const size_t at = line.find(said);
        if (at != std::string::npos)
            base = line.substr(at + said.size(), line.find(' ', at + said.size()) - at - said.size());
    }
    // Waiting for the process leaves no zombie, and the server has finished with its data folder
    // before the fixture's directory goes away.
    ~ServerProcess() {
        if (_pid > 0) {
            ::kill(_pid, SIGTERM);
            ::waitpid(_pid, nullptr, 0);
        }
        if (_out >= 0) ::close(_out);
    }
    std::string base;

private:
    pid_t _pid = -1;
    int _out = -1;
};

class CloudSaveToolTest : public ::testing::Test {
protected:
    // Runs the tool through the shell and waits for it. The two output files are reused by each
    // call, so their text is copied into the result before returning.
    Outcome Tool(const std::vector<std::string>& args) {
        const std::string out = _data.String() + "/stdout", err = _data.String() + "/stderr";
        // The shell puts any options already set in front: "a=1" becomes "a=1:detect_leaks=0", and
        // unset gives "detect_leaks=0" alone. Leak reports would otherwise change the exit code
        // and the error text that the tests compare.
        std::string command = "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" " +
                              Quoted(Bin("hopisle-save"));
        for (const std::string& a : args) command += " " + Quoted(a);
        // Empty input keeps a tool that asks for something from hanging the test.
        command += " >" + Quoted(out) + " 2>" + Quoted(err) + " </dev/null";
        const int status = std::system(command.c_str());
        Outcome run;
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = ReadFile(out);
        run.err = ReadFile(err);
        return run;
    }
    // A data folder holding a saved record at level lv.
    std::string Folder(const std::string& name, int lv) {
        const std::string dir = _data.String() + "/" + name;
        std::filesystem::create_directories(dir);
        StoragePaths::SetDataDir(dir);
        PlayerData::ResetInstanceForTests();
        PlayerData::Instance()->_lv = lv;
        EXPECT_TRUE(PlayerData::Instance()->Save());
        // The tool changes the files from another process, so no record of this folder is kept in
        // memory here.
        PlayerData::ResetInstanceForTests();
        return dir;
    }
    std::string Decoded(const std::string& dir) {
        Outcome decode = Tool({"decode", dir + "/SaveData/player.dat"});
        EXPECT_EQ(decode.code, 0) << decode.err;
        return decode.out;
    }

    // Backs up one folder, reads its code, restores it on a second folder with that code.
    void RoundTrip(const std::string& server) {
        // The second folder has a different level, so equal decoded saves at the end can come from
        // the restore alone.
        const std::string first = Folder("first", 31), second = Folder("second", 2);
        const std::string saved = Decoded(first);

        Outcome noCode = Tool({"cloud-code", first});
        EXPECT_EQ(noCode.code, 1);
        EXPECT_NE(noCode.err.find("no cloud account"), std::string::npos) << noCode.err;
        Outcome backup = Tool({"cloud-backup", first, "--server", server});
        ASSERT_EQ(backup.code, 0) << backup.err;
        Outcome code = Tool({"cloud-code", first});
        ASSERT_EQ(code.code, 0) << code.err;
        // Groups of five, read back to the folder's token.
        ASSERT_EQ(code.out.size(), 32u) << code.out;
        for (size_t i : {5, 11, 17, 23, 29}) EXPECT_EQ(code.out[i], '-') << code.out;
        EXPECT_EQ(CloudSaveWire::ReadTransferCode(code.out.substr(0, 31)), CloudAccount::Token(first));
        EXPECT_NE(backup.out.find(code.out), std::string::npos) << backup.out;

        const std::string before = ReadFile(second + "/SaveData/player.dat");
        Outcome nothing = Tool({"cloud-restore", second, "--server", server});
        EXPECT_EQ(nothing.code, 1);   // no account here yet
        EXPECT_NE(nothing.err.find("no cloud backup"), std::string::npos) << nothing.err;
        // The line end is cut off and the letters are made small, as a person might type the code.
        std::string typed = code.out.substr(0, code.out.size() - 1);
        for (char& c : typed) c = char(std::tolower(static_cast<unsigned char>(c)));
        // With --code the one command both ties the folder to the account and restores.
        Outcome restore = Tool({"cloud-restore", second, "--server", server, "--code", typed});
        ASSERT_EQ(restore.code, 0) << restore.err;
        EXPECT_EQ(Decoded(second), saved);
        EXPECT_EQ(ReadFile(second + "/SaveData/player.dat.bak"), before);
        EXPECT_EQ(ReadFile(CloudAccount::TokenPath(second)), ReadFile(CloudAccount::TokenPath(first)));
    }

    TempDataDir _data{"cloud-tool"};
};

TEST_F(CloudSaveToolTest, BacksUpAndRestoresOnASecondFolderByTheTransferCode) {
    FakeCloudServer server;
    RoundTrip(server.Base());
}

// Exit code 2 goes with a missing or malformed --server, 1 with a command that was understood but
// could not be carried out. The words looked for are those that tell the user which of the two
// happened and why.
TEST_F(CloudSaveToolTest, FailuresSayWhatAndExitNonZero) {
    FakeCloudServer server;
    const std::string dir = Folder("local", 4);
    const std::string before = ReadFile(dir + "/SaveData/player.dat");
    const struct {
        std::vector<std::string> args;
        int code;
        const char* says;
    } cases[] = {
        {{"cloud-backup", dir}, 2, "needs --server"},
        {{"cloud-backup", dir, "--server", "ftp://x"}, 2, "http://"},
        {{"cloud-restore", dir, "--server", server.Base(), "--code", "ABC"}, 1, "not a transfer code"},
        {{"cloud-restore", dir, "--server", server.Base(), "--code", "ZZZZZ-ZZZZZ-ZZZZZ-ZZZZZ-ZZZZZ-Z"}, 1, "no account"},
        {{"cloud-backup", dir, "--server", "http://127.0.0.1:1"}, 1, "cannot be reached"},
        {{"cloud-backup", dir + "/missing", "--server", server.Base()}, 1, "not a data folder"},
        {{"cloud-code", dir + "/missing"}, 1, "not a data folder"},
    };
    for (const auto& c : cases) {
        Outcome run = Tool(c.args);
        EXPECT_EQ(run.code, c.code) << c.args[0] << " " << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
    EXPECT_EQ(ReadFile(dir + "/SaveData/player.dat"), before);
    // Even the cases that name the running server must not have sent a save.
    EXPECT_EQ(server.puts, 0);
}

TEST_F(CloudSaveToolTest, RoundTripAgainstTheRealServer) {
    const std::string program = Bin("hopisle-server");
    if (!std::filesystem::exists(program))
        GTEST_SKIP() << program << " is not built; the round trip ran against the stand-in only";
    // Declared after the fixture's directory exists and destroyed before it, so the server runs
    // within the life of its data folder.
    ServerProcess server(program, _data.String() + "/server");
    ASSERT_FALSE(server.base.empty()) << "hopisle-server did not say where it listens";
    RoundTrip(server.base);
}
}   // namespace
