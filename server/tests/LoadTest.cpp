// Two hundred clients backing up and restoring at once, two to an account, for --load-seconds:
// no acknowledged write is lost and every account ends with its latest save.
#include "server/src/Wire.h"
#include "server/tests/ServerFixture.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace hopisle::server::test {

namespace {

using nlohmann::json;

constexpr int kClients = 200;
// Two clients share each account, so every account sees competing writers.
constexpr int kAccounts = kClients / 2;
constexpr std::int64_t kStartMillis = 1798185600000;   // 2026-12-25T08:00:00Z

// A save that names its account and its time, padded to a few kilobytes like a real one.
std::string SaveFor(int account, std::int64_t savedAt) {
    std::string save = "account " + std::to_string(account) + " at " + std::to_string(savedAt) + " ";
    // Account and time alone decide the content and the length, 2000 to 4999 bytes, so the
    // expected save can be rebuilt from the time the server reports without keeping copies.
    save.resize(2000 + static_cast<std::size_t>(savedAt % 3000), static_cast<char>('a' + account % 26));
    return save;
}

class LoadTest : public ServerFixture {};

TEST_P(LoadTest, NoWriteIsLostAndTheLatestSaveIsKept) {
    auto server = Start();
    Client setup(server->Port());
    std::vector<std::string> tokens;
    for (int i = 0; i < kAccounts; ++i) tokens.push_back(NewAccount(setup));

    // Zero lies below every time the clients send, so the first stored save always replaces it.
    std::vector<std::int64_t> acknowledged(kAccounts, 0);   // the latest time stored per account
    std::mutex acknowledgedLock;
    std::atomic<int> failures{0}, puts{0}, gets{0}, refused{0};
    std::mutex messageLock;
    std::string firstFailure;
    const auto fail = [&](const std::string& what) {
        // The increment returns the old count, so exactly one thread sees 0 and writes the
        // message. Later failures are only counted.
        if (failures++ == 0) {
            std::lock_guard lock(messageLock);
            firstFailure = what;
        }
    };

    // One deadline for all clients, taken before the first thread starts. A client checks it
    // between rounds, so a request under way is still finished.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(LoadSeconds());
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c)
        clients.emplace_back([&, c] {
            // Clients 0 and 1 get account 0, clients 2 and 3 account 1, and so on.
            const int account = c / 2;
            Client client(server->Port(), 60);
            // The two clients of an account write interleaved times, each its own parity.
            for (std::int64_t round = 0; std::chrono::steady_clock::now() < until; ++round) {
                // Round 3 gives start + 6 to the even client and start + 7 to the odd one. The
                // times of one client rise and the two never send the same one, so a refusal can
                // only come from the other client being ahead.
                const std::int64_t savedAt = kStartMillis + round * 2 + c % 2;
                const std::string save = SaveFor(account, savedAt);
                const Answer put = client.CallJson("PUT", "/api/v1/save",
                                                   {{"data", Base64Encode(save)}, {"savedAt", FormatUtcMillis(savedAt)}},
                                                   tokens[account]);
                ++puts;
                if (put.status == 200) {
                    std::lock_guard lock(acknowledgedLock);
                    // The two clients' answers may be handled in a different order than the server
                    // stored the saves, so the maximum is kept and not the last value.
                    acknowledged[account] = std::max(acknowledged[account], savedAt);
                } else if (put.status == 409) {
                    ++refused;
                    // The refusal must name a strictly later time. A missing or unreadable one
                    // counts as 0 and fails as well.
                    if (ParseUtcMillis(put.body.value("savedAt", "")).value_or(0) <= savedAt)
                        fail("409 without a later cloud copy: " + put.raw);
                } else {
                    fail("PUT answered " + std::to_string(put.status) + " " + put.raw.substr(0, 200));
                    // Without a valid answer there is nothing to compare, so the restore is
                    // skipped and the next round begins.
                    continue;
                }
                const Answer got = client.Call("GET", "/api/v1/save", "", tokens[account]);
                ++gets;
                if (got.status != 200) {
                    fail("GET answered " + std::to_string(got.status) + " " + got.raw.substr(0, 200));
                    continue;
                }
                const auto cloudAt = ParseUtcMillis(got.body.value("savedAt", "")).value_or(0);
                // The other client may have stored a later save in the meantime, so a newer time
                // is fine. An older one means the save just acknowledged was lost or overwritten
                // by an earlier one.
                if (cloudAt < savedAt && put.status == 200) fail("a stored save went missing");
                // Rebuilds the save for the reported time and compares every byte, which catches
                // data of one write paired with the time of another. Text that does not decode
                // gives an empty optional and fails too.
                if (Base64Decode(got.body.value("data", "")) != SaveFor(account, cloudAt))
                    fail("the cloud copy does not match its time");
            }
        });
    for (auto& t : clients) t.join();

    EXPECT_EQ(failures.load(), 0) << firstFailure;
    // Guards against a run that passes because it did almost nothing: on average each client must
    // have sent more than one backup.
    EXPECT_GT(puts.load(), kClients);
    for (int a = 0; a < kAccounts; ++a) {
        // All writers are joined by now, so the cloud copy is final and must carry exactly the
        // latest acknowledged time, neither older nor newer.
        const Answer got = setup.Call("GET", "/api/v1/save", "", tokens[a]);
        ASSERT_EQ(got.status, 200) << "account " << a;
        EXPECT_EQ(ParseUtcMillis(got.body["savedAt"].get<std::string>()), acknowledged[a]) << "account " << a;
        EXPECT_EQ(Base64Decode(got.body["data"].get<std::string>()), SaveFor(a, acknowledged[a])) << "account " << a;
    }
    std::cout << "load: " << puts.load() << " backups (" << refused.load() << " older than the cloud), " << gets.load()
              << " restores by " << kClients << " clients in " << LoadSeconds() << " s\n";
}

// Runs the same test once for each backend, since each must keep the newest-save rule itself.
INSTANTIATE_TEST_SUITE_P(Load, LoadTest, ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

}   // namespace

}   // namespace hopisle::server::test
