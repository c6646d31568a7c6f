/*
 * Tests Updater end to end against the local https site. check fetches and parses the feed,
 * compares its version with the running one, and answers metadata with a numeric handle.
 * download_and_install takes that handle, downloads the package with progress events, verifies its
 * minisign signature and signed version, unpacks the one program and replaces the executable.
 * make_updater builds settings from the fixture's feed URL and key with the running version fixed
 * at 0.3.2. found_handle runs the check that must come before any install, and app_folder_entries
 * confirms nothing is left beside the executable.
 */
#include "shell/updater/updater.hpp"

#include "support/as_nobody.hpp"
#include "update_site.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace quillforge;
using namespace quillforge::updater;
using namespace quillforge::testing;

namespace {

class UpdaterTest : public UpdateSiteTest {
protected:
    Updater make_updater(std::string const& endpoint = "", UpdateLimits limits = {})
    {
        // An empty endpoint means the fixture's own https feed; limits left at {} take
        // UpdateLimits' defaults.
        auto settings = read_updater_settings(
            Json { { "endpoints", { endpoint.empty() ? feed_url() : endpoint } },
                { "pubkey", keys.public_key_base64() } });
        EXPECT_TRUE(settings) << settings.error().message;
        // The CA text lets the updater trust the throwaway certificate, and 0.3.2 is the version
        // every feed is compared with.
        return Updater(*settings, *parse_semver("0.3.2"), executable, certificates.ca_text(), limits);
    }

    // Checks, which must offer an update, and answers its handle.
    std::uint64_t found_handle(Updater& updater)
    {
        auto found = updater.check();
        EXPECT_TRUE(found && found->is_object()) << (found ? found->dump() : found.error().message);
        // Answers 0 when the check fails, after the EXPECT has already recorded the failure.
        return found && found->is_object() ? found->at("handle").get<std::uint64_t>() : 0;
    }

    std::vector<std::string> app_folder_entries() const
    {
        std::vector<std::string> names;
        for (auto const& entry : std::filesystem::directory_iterator(dir / "app"))
            names.push_back(entry.path().filename());
        return names;
    }
};

}

TEST_F(UpdaterTest, OffersNothingUnlessTheFeedIsNewer)
{
    auto updater = make_updater();
    // Older, equal, equal with a "v", equal with build metadata (which semantic versioning ignores
    // in ordering) and a prerelease of 0.3.2 (which ranks below it) are all no newer, so each
    // answers null.
    for (auto version : { "0.3.1", "0.3.2", "v0.3.2", "0.3.2+rebuild", "0.3.2-rc.1" }) {
        serve_feed(feed(version));
        auto found = updater.check();
        ASSERT_TRUE(found) << version << ": " << found.error().message;
        EXPECT_TRUE(found->is_null()) << version;
    }
    // 204 No Content also means no update.
    serve(feed_path, { 204 });
    auto none = updater.check();
    ASSERT_TRUE(none) << none.error().message;
    EXPECT_TRUE(none->is_null());
}

TEST_F(UpdaterTest, AnswersTheUpdatesMetadata)
{
    // A "v"-prefixed prerelease of 0.4.0 is still newer than 0.3.2; the answered version drops the
    // prefix.
    auto entry = feed("v0.4.0-beta.2", "c2lnbmF0dXJl");
    serve_feed(entry);
    auto updater = make_updater();
    auto found = updater.check();
    ASSERT_TRUE(found) << found.error().message;
    // rawJson is the feed entry unchanged, and the first check of this updater answers handle 1.
    EXPECT_EQ(*found,
        (Json { { "handle", 1 }, { "currentVersion", "0.3.2" }, { "version", "0.4.0-beta.2" },
            { "date", "2026-08-01T10:00:00Z" }, { "body", "Faster lists." }, { "rawJson", entry } }));

    entry.erase("notes");
    entry.erase("pub_date");
    serve_feed(entry);
    auto bare = updater.check();
    ASSERT_TRUE(bare) << bare.error().message;
    // Each successful check issues a new handle, one above the last.
    EXPECT_EQ(bare->at("handle"), 2);
    // Missing notes and pub_date come back as null members rather than absent keys.
    EXPECT_TRUE(bare->at("date").is_null());
    EXPECT_TRUE(bare->at("body").is_null());
    EXPECT_EQ(server.requests().back().method, "GET");
}

TEST_F(UpdaterTest, FailedChecksSayWhatFailed)
{
    // Starts from a valid feed and replaces one member, so each case has a single fault.
    auto with = [&](char const* key, Json value) {
        auto entry = feed("0.4.0");
        entry[key] = std::move(value);
        return LocalReply { 200, entry.dump() };
    };
    struct Case {
        char const* name;
        LocalReply reply;
        std::string error;
    };
    std::vector<Case> const cases {
        { "status", { 500, "oops" }, "the update feed answered with HTTP status 500" },
        { "not json", { 200, "<html></html>" }, "the update feed is not valid JSON" },
        { "bad date", with("pub_date", "2026-02-30T10:00:00Z"),
            "the update feed's pub_date \"2026-02-30T10:00:00Z\" is not an RFC 3339 date and time" },
        { "no platform", with("platforms", { { "darwin-aarch64", { { "url", "https://x/y" }, { "signature", "s" } } } }),
            "the update feed has no package for the platform linux-x86_64" },
        { "plain http package",
            with("platforms", { { "linux-x86_64", { { "url", "http://127.0.0.1/q.tar.gz" }, { "signature", "s" } } } }),
            "the update package URL is not an https URL: http://127.0.0.1/q.tar.gz" },
    };
    auto updater = make_updater();
    for (auto const& c : cases) {
        serve(feed_path, c.reply);
        auto found = updater.check();
        ASSERT_FALSE(found) << c.name;
        EXPECT_EQ(found.error().message, c.error) << c.name;
    }

    auto requests_before = server.requests().size();
    // A plain http feed URL must be refused before any request; the server's request count proves
    // none was made.
    auto plain = make_updater("http://127.0.0.1:" + std::to_string(server.port()) + feed_path.string()).check();
    ASSERT_FALSE(plain);
    EXPECT_EQ(plain.error().message,
        "the update feed is not an https URL: http://127.0.0.1:" + std::to_string(server.port()) + "/updates/latest.json");
    EXPECT_EQ(server.requests().size(), requests_before) << "a plain http feed must not be fetched";
}

TEST_F(UpdaterTest, InstallsTheVerifiedPackageOverTheExecutable)
{
    for (bool legacy : { false, true }) {
        // Each round restores the old program, so both signature kinds install over it.
        write_file(executable, old_program);
        auto [package, signature] = publish_package(new_program, keys, legacy);
        serve_feed(feed("0.4.0", signature));
        auto updater = make_updater();
        std::vector<Json> events;
        auto installed = updater.download_and_install(found_handle(updater), [&](Json const& e) { events.push_back(e); });
        ASSERT_TRUE(installed) << installed.error().message;
        EXPECT_EQ(read_file(executable), new_program);
        // The executable's 0755 mode survives the replacement.
        EXPECT_EQ(std::filesystem::status(executable).permissions(), std::filesystem::perms(0755));
        EXPECT_EQ(run_program({ executable }), 0) << "the installed program runs";
        // Only the executable remains in its folder after installing.
        EXPECT_EQ(app_folder_entries(), std::vector<std::string> { "quillforge" });
        ASSERT_GE(events.size(), 3u);
        EXPECT_EQ(events.front(), (Json { { "event", "Started" }, { "data", { { "contentLength", package.size() } } } }));
        EXPECT_EQ(events.back(), (Json { { "event", "Finished" } }));
    }
}

TEST_F(UpdaterTest, ProgressSumsToThePackageSizeWithOrWithoutAnAnnouncedLength)
{
    // Large enough to arrive in many pieces.
    std::string program = new_program;
    // Appends decimal numbers until the program passes 3 MiB, so its content varies rather than
    // repeating one byte.
    for (std::uint64_t i = 0; program.size() < 3 * 1024 * 1024; ++i)
        program += std::to_string(i * 7919);
    auto [package, signature] = publish_package(program, keys);
    serve_feed(feed("0.4.0", signature));
    for (bool announce : { true, false }) {
        // The third reply member sets whether the server announces the length; without it,
        // contentLength must be null.
        serve("/quillforge.tar.gz", { 200, package, announce });
        auto updater = make_updater();
        std::vector<Json> events;
        auto installed = updater.download_and_install(found_handle(updater), [&](Json const& e) { events.push_back(e); });
        ASSERT_TRUE(installed) << installed.error().message;
        ASSERT_GE(events.size(), 4u);
        EXPECT_EQ(events.front().at("data").at("contentLength"), announce ? Json(package.size()) : Json(nullptr));
        std::uint64_t sum = 0;
        // Every event between the first and the last must be Progress, and their chunkLength
        // values must add up exactly to the package size.
        for (std::size_t i = 1; i + 1 < events.size(); ++i) {
            EXPECT_EQ(events[i].at("event"), "Progress");
            sum += events[i].at("data").at("chunkLength").get<std::uint64_t>();
        }
        EXPECT_EQ(sum, package.size());
        EXPECT_EQ(events.back(), (Json { { "event", "Finished" } }));
        EXPECT_EQ(read_file(executable), program);
    }
}

TEST_F(UpdaterTest, RefusedPackagesLeaveTheOldProgramInPlace)
{
    auto other_keys = make_minisign_keys(dir / "other");
    // Rewrites only the trusted comment line, so the global signature no longer matches it.
    auto altered_comment = [&](std::string const& signature) {
        auto file = unbase64(signature);
        auto start = file.find("\ntrusted comment: ") + 1;
        return base64(file.substr(0, start) + "trusted comment: timestamp:0" + file.substr(file.find('\n', start)));
    };
    struct Case {
        char const* name;
        std::function<std::string()> publish; // answers the signature the feed carries
        std::string error;
    };
    std::vector<Case> const cases {
        { "another key", [&] { return publish_package(new_program, other_keys).second; },
            "the signature does not match the configured public key" },
        { "altered after signing",
            [&] {
                auto [package, signature] = publish_package(new_program, keys);
                package[package.size() / 2] ^= 1;
                serve("/quillforge.tar.gz", { 200, package });
                return signature;
            },
            "the update package does not match its signature" },
        { "trusted comment altered", [&] { return altered_comment(publish_package(new_program, keys).second); },
            "the trusted comment of the update signature has been altered" },
        { "signed but no archive",
            [&] {
                write_file(dir / "site/plain", "not an archive");
                serve("/quillforge.tar.gz", { 200, "not an archive" });
                // Signs a plain text file, so the signature and its version pass but the bytes are
                // not an archive; the message comes from the archive reader.
                return minisign_sign(keys, dir / "site/plain", false, "version:0.4.0");
            },
            "the update package cannot be read: Unrecognized archive format" },
        { "signed for an older version", [&] { return publish_package(new_program, keys, false, "0.3.9").second; },
            "the update signature is not for version 0.4.0" },
        { "signed without a version",
            [&] {
                publish_package(new_program, keys);
                // "version:0.4.0" appears only inside the file field, so it must not be taken for
                // the version field.
                return minisign_sign(keys, dir / "site/quillforge.tar.gz", false, "timestamp:1\tfile:version:0.4.0");
            },
            "the update signature is not for version 0.4.0" },
        { "signed but empty",
            [&] { return publish_package("", keys).second; }, "the update package's program is empty" },
        { "download failed",
            [&] {
                auto signature = publish_package(new_program, keys).second;
                // The signature is valid, but the package route now answers 404.
                serve("/quillforge.tar.gz", { 404, "gone" });
                return signature;
            },
            "the update package download answered with HTTP status 404" },
    };
    auto updater = make_updater();
    // One updater serves every case; each case checks again so its handle belongs to the feed
    // carrying that case's signature.
    for (auto const& c : cases) {
        serve_feed(feed("0.4.0", c.publish()));
        auto installed = updater.download_and_install(found_handle(updater), [](Json const&) { });
        ASSERT_FALSE(installed) << c.name;
        EXPECT_EQ(installed.error().message, c.error) << c.name;
        EXPECT_EQ(read_file(executable), old_program) << c.name;
        // No downloaded or staged file is left beside the executable after a refusal.
        EXPECT_EQ(app_folder_entries(), std::vector<std::string> { "quillforge" }) << c.name;
    }
    // Handle 99 was never issued by this updater.
    auto unknown = updater.download_and_install(99, [](Json const&) { });
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error().message, "no update with the handle 99; check for updates again");
}

TEST_F(UpdaterTest, AFolderTheUserMayNotWriteAnswersTheSystemsError)
{
    auto [package, signature] = publish_package(new_program, keys);
    serve_feed(feed("0.4.0", signature));
    auto updater = make_updater();
    auto handle = found_handle(updater);
    // The test folder is root's; nobody may pass through it but not write the program's folder.
    std::filesystem::permissions(dir.path(), std::filesystem::perms(0755));
    std::filesystem::permissions(dir / "app", std::filesystem::perms(0755));
    // The lambda runs as nobody and answers either "installed" or the error text.
    auto answer = run_as_nobody([&] {
        auto installed = updater.download_and_install(handle, [](Json const&) { });
        return installed ? std::string("installed") : installed.error().message;
    });
    ASSERT_TRUE(answer) << "the child could not drop its privileges";
    // The system's message for errno 13 with the code appended.
    EXPECT_EQ(*answer, "Permission denied (os error 13)");
    EXPECT_EQ(read_file(executable), old_program);
}

TEST_F(UpdaterTest, ThePublishersScriptsMakeAFeedThatInstalls)
{
    // The scripts folder sits two levels above QF_FIXTURES.
    auto scripts = std::filesystem::path(QF_FIXTURES).parent_path().parent_path() / "scripts";
    write_file(dir / "build/quillforge", new_program);
    std::filesystem::permissions(dir / "build/quillforge", std::filesystem::perms(0755));
    ASSERT_EQ(run_program({ scripts / "make-package", dir / "build" }), 0);
    // make-package names the archive after version 0.3.2 and platform linux-x86_64.
    auto package = dir / "build/package/quillforge-0.3.2-linux-x86_64.tar.gz";
    write_file(dir / "notes.md", "- Signed by the script.\n");
    // sign-release writes the feed to latest.json with the given package URL and notes.
    ASSERT_EQ(run_program({ scripts / "sign-release", "--key", keys.secret_key, "--package", package, "--url",
                  server.url("/quillforge.tar.gz"), "--notes", dir / "notes.md", "--feed", dir / "latest.json" }),
        0);
    serve(feed_path, { 200, read_file(dir / "latest.json") });
    serve("/quillforge.tar.gz", { 200, read_file(package) });

    auto settings = read_updater_settings(
        Json { { "endpoints", { server.url(feed_path.string()) } }, { "pubkey", keys.public_key_base64() } });
    ASSERT_TRUE(settings);
    // Running version 0.3.1, so the scripts' 0.3.2 counts as newer; the default limits apply.
    Updater updater(*settings, *parse_semver("0.3.1"), executable, certificates.ca_text());
    auto found = updater.check();
    ASSERT_TRUE(found && found->is_object()) << (found ? found->dump() : found.error().message);
    EXPECT_EQ(found->at("version"), "0.3.2");
    // body holds the notes file's text as written, trailing newline included.
    EXPECT_EQ(found->at("body"), "- Signed by the script.\n");
    auto installed = updater.download_and_install(found->at("handle").get<std::uint64_t>(), [](Json const&) { });
    ASSERT_TRUE(installed) << installed.error().message;
    EXPECT_EQ(read_file(executable), new_program);
}

TEST_F(UpdaterTest, RefusesFeedsAndPackagesLargerThanTheLimits)
{
    // 1 MiB of notes alone, plus the feed's other members, takes the feed past the 1048576-byte
    // limit.
    std::string big_notes(1 << 20, 'n');
    auto big_feed = feed("0.4.0");
    big_feed["notes"] = big_notes;
    serve_feed(big_feed);
    auto updater = make_updater();
    auto checked = updater.check();
    ASSERT_FALSE(checked);
    EXPECT_EQ(checked.error().message, "the update feed is larger than 1048576 bytes");

    auto [package, signature] = publish_package(new_program, keys);
    serve_feed(feed("0.4.0", signature));
    // A limit one byte under the package size must refuse the download both with and without an
    // announced length, so it is enforced on the bytes received.
    auto limited = make_updater("", UpdateLimits { .max_package_bytes = package.size() - 1 });
    auto handle = found_handle(limited);
    for (bool announce : { true, false }) {
        serve("/quillforge.tar.gz", { 200, package, announce });
        auto installed = limited.download_and_install(handle, [](Json const&) { });
        ASSERT_FALSE(installed) << announce;
        EXPECT_EQ(installed.error().message, fmt::format("the update package is larger than {} bytes", package.size() - 1));
        EXPECT_EQ(read_file(executable), old_program);
    }
    // A limit equal to the package size passes, so the bound is inclusive.
    auto exact = make_updater("", UpdateLimits { .max_package_bytes = package.size() });
    ASSERT_TRUE(exact.download_and_install(found_handle(exact), [](Json const&) { }));
}
