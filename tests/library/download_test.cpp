/*
 * Tests fetch_template_from_url, which downloads a template over http or https and returns the
 * parsed template or an error message. A LocalServer answers from reply_for for ordinary replies.
 * Threads around a LoopbackListener write raw HTTP for bodies that never end or arrive slowly. The
 * cases cover status errors, the size limit with and without an announced length, the redirect
 * limit, URL normalisation, refusal of other schemes before any connection, one deadline over the
 * whole download and certificate checks against the roots passed in. The fixture clears proxy
 * variables so that requests go straight to loopback.
 */
#include "base/http/root_certificates.hpp"
#include "library/download.hpp"
#include "library/frontmatter.hpp"
#include "support/local_server.hpp"
#include "support/loopback_listener.hpp"
#include "support/scoped_environment.hpp"
#include "support/temp_dir.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace quillforge;
using namespace quillforge::testing;

namespace {

// Front matter with two inputs in the order who, tone, used to check that parsing and download
// keep that order.
constexpr std::string_view greeting = "---\nname: \"Greeting\"\ninputs:\n  who:\n    type: string\n    default: World\n"
                                      "  tone:\n    type: enum\n    options: [warm, dry]\n---\nHello {{ who }}\n";

// Writes the parsed template as JSON, so the table can compare a download with a local parse of
// the same text.
std::string json_of(ParsedTemplate const& parsed)
{
    std::string out;
    write_parsed_template_json(out, parsed);
    return out;
}

// The answer as the page would see it: the JSON text, or the error text.
std::string answer(std::string const& url, std::string_view roots = http::builtin_root_certificates())
{
    // Roots default to the built-in set, and a failure becomes "error: " plus its message.
    auto parsed = fetch_template_from_url(url, roots);
    return parsed ? json_of(*parsed) : "error: " + parsed.error().message;
}

// Maps a request path to a canned reply: status, body, a flag and headers.
LocalReply reply_for(std::string const& target)
{
    // A megabyte, per the comment on the announced-over reply.
    auto const mib = template_size_limit;
    // hop(n) redirects to /hop/n-1 until 0, which serves the "Far" template. So /hop/10 means 10
    // redirects and is accepted, while /hop/11 needs 11 and fails at the redirect to /hop/0.
    auto hop = [](int left) {
        return left == 0 ? LocalReply { 200, "---\nname: \"Far\"\n---\nbody" }
                         : LocalReply { 302, "", true, { { "Location", fmt::format("/hop/{}", left - 1) } } };
    };
    if (target.starts_with("/hop/"))
        return hop(std::stoi(target.substr(5)));
    if (target == "/greeting.md")
        return { 200, std::string(greeting) };
    if (target == "/missing")
        return { 404, "no such template" };
    if (target == "/odd")
        return { 599, "" };
    if (target == "/empty")
        return { 200, "" };
    if (target == "/latin1")
        return { 200, "caf\xe9 cr\xe8me" };
    if (target == "/announced-limit")
        return { 200, std::string(mib, 'a') };
    if (target == "/announced-over")
        // Only the head says 1048577: a client that read on would wait for a body that never comes.
        return { 200, "x", false, { { "Content-Length", std::to_string(mib + 1) } } };
    if (target == "/unannounced-limit")
        return { 200, std::string(mib, 'a'), false };
    if (target == "/unannounced-over")
        return { 200, std::string(mib + 1, 'a'), false };
    // The body is one byte under the limit but holds one byte that is not valid UTF-8, and the
    // table still expects the size error for it.
    if (target == "/invalid-byte") {
        auto body = std::string(mib - 1, 'a');
        body[100] = '\xff';
        return { 200, body };
    }
    // Any path not listed above gets a 500 with no body.
    return { 500, "" };
}

// Every network test keeps its requests on loopback, whatever proxies the machine names.
class DownloadTest : public ::testing::Test {
protected:
    // Proxy variables could send loopback requests elsewhere, so they are cleared before each
    // test.
    void SetUp() override { environment.clear_proxies(); }

    ScopedEnvironment environment;
};

}

TEST_F(DownloadTest, AnswersTheTemplateOrWhyNot)
{
    LocalServer server([](LocalRequest const& request) { return reply_for(request.target); });
    auto const limit = "error: Template file exceeds 1MB size limit";
    struct Case {
        std::string path;
        std::string expected;
    };
    // /odd has no reason phrase, so the message ends in a bare space. /announced-over must be
    // refused from its Content-Length alone.
    std::vector<Case> const cases {
        { "/greeting.md", json_of(parse_template_text(greeting)) },
        { "/empty", R"({"name":"Untitled","content":""})" },
        { "/latin1", "{\"name\":\"Untitled\",\"content\":\"caf\xef\xbf\xbd cr\xef\xbf\xbdme\"}" },
        { "/missing", "error: Failed to fetch template: 404 Not Found" },
        { "/odd", "error: Failed to fetch template: 599 " },
        { "/announced-limit", json_of(parse_template_text(std::string(template_size_limit, 'a'))) },
        { "/announced-over", limit },
        { "/unannounced-limit", json_of(parse_template_text(std::string(template_size_limit, 'a'))) },
        { "/unannounced-over", limit },
        { "/invalid-byte", limit },
        { "/hop/10", R"({"name":"Far","content":"body"})" },
        { "/hop/11", "error: error following redirect for url (" + server.url("/hop/0") + ")" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(answer(server.url(c.path)), c.expected) << c.path;
}

TEST_F(DownloadTest, KeepsTheInputsInTheirOrder)
{
    LocalServer server([](LocalRequest const& request) { return reply_for(request.target); });
    auto text = answer(server.url("/greeting.md"));
    EXPECT_TRUE(text.starts_with(R"({"name":"Greeting","content":"Hello {{ who }}","inputs":{"who":)")) << text;
    EXPECT_LT(text.find("\"who\""), text.find("\"tone\""));
}

TEST_F(DownloadTest, ReadsTheUrlAsTheParserNormalisesIt)
{
    LocalServer server([](LocalRequest const& request) { return reply_for(request.target); });
    // Surrounding spaces are trimmed, the scheme is matched without regard to case and "/x/.." is
    // resolved, so the server sees one request for /empty.
    EXPECT_EQ(answer(fmt::format("  HTTP://127.0.0.1:{}/x/../empty  ", server.port())),
        R"({"name":"Untitled","content":""})");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests().front().target, "/empty");
    // A URL without a scheme, and a port above 65535, are refused by the URL parser with its own
    // text.
    EXPECT_EQ(answer("127.0.0.1/x.md"), "error: relative URL without a base");
    EXPECT_EQ(answer("http://127.0.0.1:99999/x.md"), "error: invalid port number");
}

TEST_F(DownloadTest, RefusesOtherSchemesWithoutConnecting)
{
    LoopbackListener listener;
    auto port = listener.port();
    // Were anything to go out, a proxy on the same port would see it too.
    environment.set("ALL_PROXY", fmt::format("http://127.0.0.1:{}", port));
    for (auto const& url : { fmt::format("ftp://127.0.0.1:{}/x.md", port), std::string("file:///etc/hostname"),
             std::string("data:text/plain,hello"), std::string("javascript:alert(1)") })
        EXPECT_EQ(answer(url), "error: Only http and https URLs are supported") << url;
    EXPECT_FALSE(listener.has_pending(std::chrono::milliseconds(100)));
}

TEST_F(DownloadTest, StopsReadingAsSoonAsTheBodyPassesTheLimit)
{
    // A body without a length that runs past the limit and then never ends: only a client that stops at the limit
    // answers before the server gives up.
    LoopbackListener listener;
    // Sends a head with no Content-Length and one byte over the limit, then waits up to 10 seconds
    // for the client to hang up before closing.
    std::thread server([&listener] {
        int client = listener.accept();
        char buffer[4096];
        [[maybe_unused]] auto head = ::read(client, buffer, sizeof buffer);
        std::string response = "HTTP/1.1 200 OK\r\n\r\n" + std::string(template_size_limit + 1, 'a');
        [[maybe_unused]] auto sent = ::send(client, response.data(), response.size(), MSG_NOSIGNAL);
        pollfd closed { client, POLLIN, 0 };
        ::poll(&closed, 1, 10000);
        ::close(client);
    });
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(answer(fmt::format("http://127.0.0.1:{}/endless", listener.port())),
        "error: Template file exceeds 1MB size limit");
    // The five-second bound sits well below the server's ten-second wait, so only a client that
    // stops at the limit passes.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count(), 5000);
    server.join();
}

TEST_F(DownloadTest, TheWholeDownloadHasOneDeadline)
{
    // A body that drips two bytes a second never trips the stall limit; a chain of redirects that each answer
    // within the deadline together take longer than it. Both end at the deadline.
    LoopbackListener listener;
    // Each /hop request waits 500 ms before answering; any other path announces 100000 bytes and
    // sends one byte every 500 ms until a send fails.
    std::thread server([&listener] {
        listener.serve([](int client) {
            char buffer[4096];
            auto length = ::read(client, buffer, sizeof buffer);
            std::string_view head(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
            if (head.starts_with("GET /hop/")) {
                // The hop count is the single character right after "GET /hop/", so only counts
                // from 0 to 9 work.
                int left = head[9] - '0';
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                std::string reply = left == 0
                    ? std::string("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nbody")
                    : fmt::format("HTTP/1.1 302 Found\r\nLocation: /hop/{}\r\nContent-Length: 0\r\n\r\n", left - 1);
                [[maybe_unused]] auto sent = ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
            } else {
                std::string_view start = "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n";
                auto sent = ::send(client, start.data(), start.size(), MSG_NOSIGNAL);
                while (sent > 0) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(500));
                    sent = ::send(client, "a", 1, MSG_NOSIGNAL);
                }
            }
            ::close(client);
        });
    });
    // Gives each download a three-second deadline.
    auto fetch = [&](std::string const& path) {
        auto parsed = fetch_template_from_url(
            fmt::format("http://127.0.0.1:{}{}", listener.port(), path), http::builtin_root_certificates(),
            std::chrono::seconds(3));
        return parsed ? json_of(*parsed) : "error: " + parsed.error().message;
    };
    // /hop/1 takes two requests, about one second, so it finishes. /hop/9 takes ten requests,
    // about five seconds, and /drip never ends, so both hit the deadline.
    EXPECT_EQ(fetch("/hop/1"), R"({"name":"Untitled","content":"body"})");
    for (auto const* path : { "/drip", "/hop/9" })
        EXPECT_EQ(fetch(path), "error: Template download did not finish within 3 seconds") << path;
    // The serve loop must be stopped before joining, or the join would not return.
    listener.stop();
    server.join();
}

TEST_F(DownloadTest, ChecksCertificatesAgainstTheRootsItIsGiven)
{
    TempDir dir;
    // Makes a test CA whose certificate the server presents. The download succeeds only when that
    // CA's text is given as the roots, and fails against the built-in ones.
    auto certificates = make_test_certificates(dir / "ca");
    LocalServer server([](LocalRequest const& request) { return reply_for(request.target); }, certificates);
    EXPECT_EQ(answer(server.url("/empty"), certificates.ca_text()), R"({"name":"Untitled","content":""})");
    EXPECT_EQ(answer(server.url("/empty")), "error: error sending request for url (" + server.url("/empty") + ")");
}
