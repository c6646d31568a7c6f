/*
 * Fixture for updater tests. It serves a local https site under a throwaway CA and answers each
 * request path from a route table the test fills. It also makes a minisign key pair and copies
 * /usr/bin/false as the program to update, with /usr/bin/true as its replacement. Tests call
 * publish_package to tar, sign and serve a package, then serve_feed with feed(...) to serve JSON
 * pointing at it. The server reads the route table through route from its handler while tests
 * write it through serve, so both take routes_mutex.
 */
#pragma once

#include "minisign_tool.hpp"
#include "support/local_server.hpp"
#include "support/run_program.hpp"
#include "support/temp_dir.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <string>

namespace quillforge::testing {

// Every test uses the same feed path, so an updater pointed at feed_url sees whatever serve_feed
// set last.
inline std::filesystem::path const feed_path = "/updates/latest.json";

// A local update site over https (a throwaway CA, a minisign key pair, routes the test sets) and a copy of a
// program to update.
class UpdateSiteTest : public ::testing::Test {
protected:
    TempDir dir;
    TestCertificates certificates = make_test_certificates(dir / "certificates");
    MinisignKeys keys = make_minisign_keys(dir / "keys");
    std::mutex routes_mutex;
    std::map<std::string, LocalReply> routes;
    // Declared after routes and routes_mutex, since members are built in declaration order and the
    // handler's route uses both.
    LocalServer server { [this](LocalRequest const& request) { return route(request.target); }, certificates };
    std::filesystem::path executable = dir / "app/quillforge";
    // Two real executables that exit 1 and 0, so an installed program can be run and told apart
    // from the old one.
    std::string old_program = read_file("/usr/bin/false");
    std::string new_program = read_file("/usr/bin/true");

    void SetUp() override
    {
        write_file(executable, old_program);
        // Mode 0755 is set here so install tests can check it is kept.
        std::filesystem::permissions(executable, std::filesystem::perms(0755));
        std::filesystem::create_directories(dir / "site");
    }

    LocalReply route(std::string const& path)
    {
        std::lock_guard lock(routes_mutex);
        auto it = routes.find(path);
        // Unknown paths answer 404, so a test that forgets a route sees a status error.
        return it == routes.end() ? LocalReply { 404, "not here" } : it->second;
    }

    void serve(std::string const& path, LocalReply reply)
    {
        std::lock_guard lock(routes_mutex);
        // Replaces any earlier reply for the path, so a test can swap a route between steps.
        routes[path] = std::move(reply);
    }

    // Packs `program` as the package, signs it for `version` as the publisher's script does and serves both;
    // answers the package and the signature.
    std::pair<std::string, std::string> publish_package(std::string const& program, MinisignKeys const& signer,
        bool legacy = false, std::string const& version = "0.4.0")
    {
        write_file(dir / "build/quillforge", program);
        // The archive holds one entry named quillforge, the shape read_package_program accepts.
        EXPECT_EQ(run_program({ "tar", "-czf", dir / "site/quillforge.tar.gz", "-C", dir / "build", "quillforge" }), 0);
        auto signature = minisign_sign(
            signer, dir / "site/quillforge.tar.gz", legacy, "timestamp:1\tfile:quillforge.tar.gz\tversion:" + version);
        auto package = read_file(dir / "site/quillforge.tar.gz");
        serve("/quillforge.tar.gz", { 200, package });
        return { package, signature };
    }

    Json feed(std::string const& version, std::string const& signature = "c2ln")
    {
        // The default signature "c2ln" is no real signature; it only serves tests that never
        // download.
        return { { "version", version }, { "notes", "Faster lists." }, { "pub_date", "2026-08-01T10:00:00Z" },
            { "platforms",
                { { "linux-x86_64", { { "signature", signature }, { "url", server.url("/quillforge.tar.gz") } } } } } };
    }

    void serve_feed(Json const& value) { serve(feed_path, { 200, value.dump() }); }

    std::string feed_url() const { return server.url(feed_path.string()); }
};

}
