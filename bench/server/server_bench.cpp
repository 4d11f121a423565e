// Figures of kolvane-server (bench/server/run.sh; docs/performance.md).
//
//   kolvane-server-bench seed DB GAMES      GAMES verified, ranked games of as
//                                           many players, straight into the
//                                           database (SQLite file or postgresql://)
//   kolvane-server-bench query DB RUNS      the top-100 query through the store,
//                                           RUNS times: median and p99, and the plan
//   kolvane-server-bench submit PORT CLIENTS COUNT
//                                           COUNT submissions of small distinct
//                                           recordings from CLIENTS threads: the
//                                           time to each answer, p50, p99, max
//   kolvane-server-bench verify PORT FILE RUNS
//                                           FILE submitted RUNS times (a comment
//                                           line apart): the server's CPU time
//                                           for each verification, the median
#include <httplib.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "server/store.h"

namespace {

using namespace kolvane::server;
using Clock = std::chrono::steady_clock;

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

bool isPostgres(const std::string& db) {
    return db.rfind("postgres", 0) == 0;
}

int seed(const std::string& db, long games) {
    std::string error;
    if (!openStore(db, 1, error)) {  // makes the schema
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const auto started = Clock::now();
    if (isPostgres(db)) {
        PGconn* c = PQconnectdb(db.c_str());
        const std::string n = std::to_string(games);
        const std::string sql =
            "BEGIN;"
            "INSERT INTO recordings (id, player_key, player, submitted_ms, ticket_issued_ms, "
            "status, "
            "ranked) SELECT md5(i::text) || md5((i + 1)::text), 'player ' || i, 'Player ' || i, "
            "1800000000000 + i, 1800000000000 + i, 'verified', true FROM generate_series(1::bigint, " +
            n +
            ") i;"
            "INSERT INTO recording_files (id, body) SELECT md5(i::text) || md5((i + 1)::text), "
            "'tick 1'::bytea FROM generate_series(1::bigint, " +
            n +
            ") i;"
            "INSERT INTO games SELECT md5(i::text) || md5((i + 1)::text), 1, (i * 7919) % 100000, "
            "1 + i % 20, 1000 + i % 5000 FROM generate_series(1::bigint, " +
            n +
            ") i;"
            "INSERT INTO best_games SELECT 'player ' || i, 'Player ' || i, (i * 7919) % 100000, "
            "1 + i % 20, 1, 1800000000000 + i, md5(i::text) || md5((i + 1)::text) "
            "FROM generate_series(1::bigint, " +
            n +
            ") i;"
            "COMMIT; ANALYZE;";
        PGresult* r = PQexec(c, sql.c_str());
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        if (!ok) std::fprintf(stderr, "%s\n", PQerrorMessage(c));
        PQclear(r);
        PQfinish(c);
        if (!ok) return 1;
    } else {
        sqlite3* h = nullptr;
        sqlite3_open(db.c_str(), &h);
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* statements[4] = {};
        const char* sql[4] = {
            "INSERT INTO recordings (id, player_key, player, submitted_ms, ticket_issued_ms, "
            "status, "
            "ranked) VALUES (?1, ?2, ?3, ?4, ?4, 'verified', 1)",
            "INSERT INTO recording_files (id, body) VALUES (?1, 'tick 1')",
            "INSERT INTO games VALUES (?1, 1, ?5, ?6, 1000)",
            "INSERT INTO best_games VALUES (?2, ?3, ?5, ?6, 1, ?4, ?1)",
        };
        for (int s = 0; s < 4; ++s) sqlite3_prepare_v2(h, sql[s], -1, &statements[s], nullptr);
        char id[65];
        for (long i = 1; i <= games; ++i) {
            std::snprintf(id, sizeof id, "%064lx", i);
            const std::string key = "player " + std::to_string(i);
            const std::string name = "Player " + std::to_string(i);
            for (sqlite3_stmt* st : statements) {
                sqlite3_bind_text(st, 1, id, 64, SQLITE_TRANSIENT);
                if (sqlite3_bind_parameter_count(st) >= 2) {
                    sqlite3_bind_text(st, 2, key.c_str(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_text(st, 3, name.c_str(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_int64(st, 4, 1800000000000 + i);
                }
                if (sqlite3_bind_parameter_count(st) >= 5) {
                    sqlite3_bind_int64(st, 5, (i * 7919) % 100000);
                    sqlite3_bind_int64(st, 6, 1 + i % 20);
                }
                sqlite3_step(st);
                sqlite3_reset(st);
            }
        }
        for (sqlite3_stmt* st : statements) sqlite3_finalize(st);
        sqlite3_exec(h, "COMMIT; ANALYZE;", nullptr, nullptr, nullptr);
        sqlite3_close(h);
    }
    std::printf("seeded %ld verified games in %.1f s\n", games,
                std::chrono::duration<double>(Clock::now() - started).count());
    return 0;
}

void printPlan(const std::string& db) {
    const char* query =
        "SELECT player, score, level, game, ended_ms, recording_id FROM best_games "
        "ORDER BY score DESC, ended_ms, recording_id LIMIT 100 OFFSET 0";
    if (isPostgres(db)) {
        PGconn* c = PQconnectdb(db.c_str());
        PGresult* r = PQexec(c, (std::string("EXPLAIN ") + query).c_str());
        for (int i = 0; i < PQntuples(r); ++i) std::printf("  plan: %s\n", PQgetvalue(r, i, 0));
        PQclear(r);
        PQfinish(c);
        return;
    }
    sqlite3* h = nullptr;
    sqlite3_open(db.c_str(), &h);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, (std::string("EXPLAIN QUERY PLAN ") + query).c_str(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::printf("  plan: %s\n", reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
    }
    sqlite3_finalize(st);
    sqlite3_close(h);
}

int query(const std::string& db, int runs) {
    std::string error;
    auto store = openStore(db, 1, error);
    if (!store) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::vector<double> ms;
    std::vector<TableRow> rows;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        if (!store->table(100, 0, rows).ok() || rows.size() != 100) {
            std::fprintf(stderr, "the table query failed\n");
            return 1;
        }
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::printf("top-100 query, %d runs: median %.3f ms, p99 %.3f ms\n", runs, percentile(ms, 0.5),
                percentile(ms, 0.99));
    printPlan(db);
    return 0;
}

int submit(int port, int clients, int count) {
    std::atomic<int> next{0};
    std::mutex mutex;
    std::vector<double> ms;
    std::vector<int> statuses;
    const long salt =
        static_cast<long>(std::chrono::system_clock::now().time_since_epoch().count() % 1000000);
    std::vector<std::thread> threads;
    for (int t = 0; t < clients; ++t) {
        threads.emplace_back([&] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            httplib::Headers headers{{"Authorization", "Bearer bench-key-0123456789"}};
            for (int i = next++; i < count; i = next++) {
                const std::string body = "clock 1500000000\nseed 1\nsize 740x580\ntick 10\n# " +
                                         std::to_string(salt) + "-" + std::to_string(i) + "\n";
                const auto start = Clock::now();
                const auto r =
                    client.Post("/api/recordings?player=Bench", headers, body, "text/plain");
                const double took =
                    std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                const std::lock_guard lock(mutex);
                ms.push_back(took);
                statuses.push_back(r ? r->status : 0);
            }
        });
    }
    for (std::thread& t : threads) t.join();
    const long accepted = std::count(statuses.begin(), statuses.end(), 202);
    std::printf(
        "%d submissions from %d clients: %ld answered 202; p50 %.2f ms, p99 %.2f ms, max %.2f ms\n",
        count, clients, accepted, percentile(ms, 0.5), percentile(ms, 0.99),
        *std::max_element(ms.begin(), ms.end()));
    return accepted == count ? 0 : 1;
}

int verify(int port, const std::string& file, int runs) {
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    httplib::Client client("127.0.0.1", port);
    httplib::Headers headers{{"Authorization", "Bearer bench-key-0123456789"}};
    std::vector<double> seconds;
    const long salt =
        static_cast<long>(std::chrono::system_clock::now().time_since_epoch().count());
    for (int i = 0; i < runs; ++i) {
        const std::string body =
            text + "# copy " + std::to_string(salt) + "-" + std::to_string(i) + "\n";
        const auto r = client.Post("/api/recordings?player=Bench", headers, body, "text/plain");
        if (!r || r->status != 202) {
            std::fprintf(stderr, "the submission was not queued: %s\n",
                         r ? r->body.c_str() : "no answer");
            return 1;
        }
        const std::string id = nlohmann::json::parse(r->body)["id"];
        for (int wait = 0; wait < 1200; ++wait) {
            const auto v = client.Get("/api/recordings/" + id);
            const auto answer = nlohmann::json::parse(v->body);
            if (answer["status"] != "queued") {
                seconds.push_back(answer["verification_seconds"].get<double>());
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    std::printf("the server's verification, %d runs: median %.3f s CPU (min %.3f, max %.3f)\n",
                runs, percentile(seconds, 0.5), percentile(seconds, 0), percentile(seconds, 1));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> a(argv + 1, argv + argc);
    if (a.size() == 3 && a[0] == "seed") return seed(a[1], std::stol(a[2]));
    if (a.size() == 3 && a[0] == "query") return query(a[1], std::stoi(a[2]));
    if (a.size() == 4 && a[0] == "submit")
        return submit(std::stoi(a[1]), std::stoi(a[2]), std::stoi(a[3]));
    if (a.size() == 4 && a[0] == "verify") return verify(std::stoi(a[1]), a[2], std::stoi(a[3]));
    std::fprintf(stderr, "usage: see bench/server/server_bench.cpp\n");
    return 2;
}
