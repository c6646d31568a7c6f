#include "base/http/http_get.hpp"
#include "base/http/root_certificates.hpp"
#include "support/local_proxy.hpp"
#include "support/local_server.hpp"
#include "support/loopback_listener.hpp"
#include "support/run_program.hpp"
#include "support/scoped_environment.hpp"
#include "support/temp_dir.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace quillforge;
using namespace quillforge::testing;

namespace {

std::optional<std::string> header(LocalRequest const& request, std::string_view name)
{
    for (auto const& [key, value] : request.headers)
        if (std::ranges::equal(key, name, [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
            return value;
    return std::nullopt;
}

struct Fetched {
    std::optional<http::ResponseHead> head;
    std::string body;
    std::expected<http::Completion, http::Failure> outcome;
};

Fetched fetch(std::string const& url, std::string_view roots = {}, int max_redirects = 10)
{
    auto parsed = parse_url(url);
    EXPECT_TRUE(parsed) << url;
    Fetched fetched { std::nullopt, {}, http::Completion::Finished };
    http::GetRequest request { *parsed, roots };
    request.max_redirects = max_redirects;
    request.on_head = [&](http::ResponseHead const& head) {
        fetched.head = head;
        return http::Flow::Continue;
    };
    request.on_body = [&](std::string_view piece) {
        fetched.body += piece;
        return http::Flow::Continue;
    };
    fetched.outcome = http::get(request);
    return fetched;
}

// Every network test keeps its requests on loopback, whatever proxies the machine names.
class HttpGetTest : public ::testing::Test {
protected:
    void SetUp() override { environment.clear_proxies(); }

    ScopedEnvironment environment;
};

}

TEST_F(HttpGetTest, SendsOnlyTheHeadersTheProtocolNeedsAndCredentialsAsBasicAuthorization)
{
    LocalServer server([](LocalRequest const&) { return LocalReply { 200, "hello" }; });
    auto fetched = fetch(fmt::format("http://us%40er:p%3Ass@127.0.0.1:{}/dir/x.md?q=1#part", server.port()));
    ASSERT_TRUE(fetched.outcome) << fetched.outcome.error().message();
    EXPECT_EQ(*fetched.outcome, http::Completion::Finished);
    EXPECT_EQ(fetched.body, "hello");
    ASSERT_TRUE(fetched.head);
    EXPECT_EQ(fetched.head->status, 200);
    EXPECT_EQ(fetched.head->reason, "OK");
    EXPECT_EQ(fetched.head->content_length, 5u);
    EXPECT_EQ(fetched.head->url, fmt::format("http://127.0.0.1:{}/dir/x.md?q=1", server.port()));

    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    auto const& request = requests.front();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target, "/dir/x.md?q=1");
    EXPECT_EQ(header(request, "Accept"), "*/*");
    EXPECT_EQ(header(request, "Authorization"), "Basic dXNAZXI6cDpzcw==");
    EXPECT_EQ(header(request, "Host"), fmt::format("127.0.0.1:{}", server.port()));
    EXPECT_EQ(header(request, "User-Agent"), std::nullopt);
    EXPECT_EQ(header(request, "Accept-Encoding"), std::nullopt);
    EXPECT_EQ(request.headers.size(), 3u);
}

TEST_F(HttpGetTest, FollowsRedirectsUpToTheLimit)
{
    // "/hop/N" redirects to "/hop/N-1" (relative), "/hop/0" answers.
    LocalServer server([](LocalRequest const& request) {
        int left = std::stoi(request.target.substr(5));
        if (left == 0)
            return LocalReply { 200, "arrived" };
        return LocalReply { left % 2 ? 302 : 308, "", true, { { "Location", fmt::format("/hop/{}", left - 1) } } };
    });
    auto ten = fetch(server.url("/hop/10"));
    ASSERT_TRUE(ten.outcome) << ten.outcome.error().message();
    EXPECT_EQ(ten.body, "arrived");
    EXPECT_EQ(ten.head->url, server.url("/hop/0"));

    auto eleven = fetch(server.url("/hop/11"));
    ASSERT_FALSE(eleven.outcome);
    EXPECT_EQ(eleven.outcome.error().message(), "error following redirect for url (" + server.url("/hop/0") + ")");
    EXPECT_FALSE(eleven.head);
}

TEST_F(HttpGetTest, KeepsCredentialsWithinTheirOrigin)
{
    LocalServer other([](LocalRequest const&) { return LocalReply { 200, "other" }; });
    int server_port = 0;
    LocalServer server([&](LocalRequest const& request) {
        if (request.target == "/same")
            return LocalReply { 301, "", true, { { "Location", "/absolute" } } };
        if (request.target == "/absolute")
            return LocalReply { 307, "", true, { { "Location", fmt::format("http://127.0.0.1:{}/away", server_port) } } };
        return LocalReply { 302, "", true, { { "Location", other.url("/there") } } };
    });
    server_port = server.port();
    auto fetched = fetch(fmt::format("http://user:secret@127.0.0.1:{}/same", server.port()));
    ASSERT_TRUE(fetched.outcome) << fetched.outcome.error().message();
    EXPECT_EQ(fetched.body, "other");
    auto here = server.requests();
    ASSERT_EQ(here.size(), 3u);
    for (auto const& request : here)
        EXPECT_EQ(header(request, "Authorization"), "Basic dXNlcjpzZWNyZXQ=") << request.target;
    ASSERT_EQ(other.requests().size(), 1u);
    EXPECT_FALSE(header(other.requests()[0], "Authorization"));
}

TEST_F(HttpGetTest, CallbacksCanEndTheTransfer)
{
    LocalServer server([](LocalRequest const&) { return LocalReply { 200, std::string(200000, 'x') }; });
    auto url = *parse_url(server.url("/big"));

    int pieces = 0;
    http::GetRequest at_head { url, {} };
    at_head.on_head = [](http::ResponseHead const&) { return http::Flow::Stop; };
    at_head.on_body = [&](std::string_view) {
        ++pieces;
        return http::Flow::Continue;
    };
    EXPECT_EQ(http::get(at_head), http::Completion::Stopped);
    EXPECT_EQ(pieces, 0);

    std::size_t received = 0;
    http::GetRequest in_body { url, {} };
    in_body.on_body = [&](std::string_view piece) {
        received += piece.size();
        return http::Flow::Stop;
    };
    EXPECT_EQ(http::get(in_body), http::Completion::Stopped);
    EXPECT_LT(received, 200000u);
}

TEST_F(HttpGetTest, TrustsOnlyTheRootsItIsGiven)
{
    TempDir dir;
    auto certificates = make_test_certificates(dir / "ca");
    LocalServer server([](LocalRequest const&) { return LocalReply { 200, "secure" }; }, certificates);

    auto trusted = fetch(server.url("/x"), certificates.ca_text());
    ASSERT_TRUE(trusted.outcome) << trusted.outcome.error().message() << " " << trusted.outcome.error().detail;
    EXPECT_EQ(trusted.body, "secure");

    // The test CA in the places OpenSSL and libcurl look by default must make no difference.
    environment.set("SSL_CERT_FILE", certificates.ca_pem.string());
    environment.set("SSL_CERT_DIR", dir.path().string());
    auto refused = fetch(server.url("/x"), http::builtin_root_certificates());
    ASSERT_FALSE(refused.outcome);
    EXPECT_EQ(refused.outcome.error().message(), "error sending request for url (" + server.url("/x") + ")");
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(HttpGetTest, RefusesASelfSignedCertificate)
{
    TempDir dir;
    TestCertificates self_signed { {}, dir / "self.pem", dir / "self.key" };
    ASSERT_EQ(run_program({ "openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256",
                  "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                  "-keyout", self_signed.server_key, "-out", self_signed.server_pem }),
        0);
    LocalServer server([](LocalRequest const&) { return LocalReply { 200, "secure" }; }, self_signed);
    auto fetched = fetch(server.url("/x"), http::builtin_root_certificates());
    ASSERT_FALSE(fetched.outcome);
    EXPECT_EQ(fetched.outcome.error().kind, http::FailureKind::Send);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(HttpGetTest, UsesTheProxyTheEnvironmentNames)
{
    TempDir dir;
    auto certificates = make_test_certificates(dir / "ca");
    LocalServer plain([](LocalRequest const&) { return LocalReply { 200, "plain" }; });
    LocalServer secure([](LocalRequest const&) { return LocalReply { 200, "secure" }; }, certificates);
    struct Case {
        std::vector<std::pair<std::string, std::string>> variables;
        LocalServer const& server;
        std::string expected_line; // empty: the proxy must see nothing
    };
    auto const plain_get = fmt::format("GET {} HTTP/1.1", plain.url("/x"));
    auto const secure_connect = fmt::format("CONNECT 127.0.0.1:{} HTTP/1.1", secure.port());
    std::vector<Case> const cases {
        { { { "HTTP_PROXY", "" } }, plain, plain_get },
        { { { "http_proxy", "" } }, plain, plain_get },
        { { { "HTTPS_PROXY", "" } }, secure, secure_connect },
        { { { "https_proxy", "" } }, secure, secure_connect },
        { { { "ALL_PROXY", "" } }, plain, plain_get },
        { { { "all_proxy", "" } }, secure, secure_connect },
        { { { "HTTPS_PROXY", "" } }, plain, "" },
        { { { "HTTP_PROXY", "" }, { "NO_PROXY", "127.0.0.1" } }, plain, "" },
        { { { "ALL_PROXY", "" }, { "no_proxy", "*" } }, secure, "" },
    };
    for (auto const& c : cases) {
        LocalProxy proxy;
        ScopedEnvironment scoped;
        std::string description;
        for (auto const& [name, value] : c.variables) {
            scoped.set(name, value.empty() ? proxy.url() : value);
            description += name + " ";
        }
        SCOPED_TRACE(description + c.server.url("/x"));
        auto fetched = fetch(c.server.url("/x"), certificates.ca_text());
        ASSERT_TRUE(fetched.outcome) << fetched.outcome.error().message() << " " << fetched.outcome.error().detail;
        EXPECT_EQ(fetched.body, &c.server == &plain ? "plain" : "secure");
        auto lines = proxy.request_lines();
        if (c.expected_line.empty())
            EXPECT_TRUE(lines.empty());
        else
            EXPECT_EQ(lines, std::vector<std::string> { c.expected_line });
    }
}

TEST_F(HttpGetTest, AStalledTransferFailsAsASendError)
{
    LocalServer server([](LocalRequest const&) {
        std::this_thread::sleep_for(std::chrono::seconds(3));
        return LocalReply { 200, "late" };
    });
    auto url = *parse_url(server.url("/slow"));
    http::GetRequest request { url, {} };
    request.stall_timeout = std::chrono::seconds(1);
    auto started = std::chrono::steady_clock::now();
    auto outcome = http::get(request);
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().message(), "error sending request for url (" + server.url("/slow") + ")");
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count(), 3000);
}

TEST_F(HttpGetTest, NamesTheUrlOfAFailedConnection)
{
    int port = 0;
    {
        LocalServer closed([](LocalRequest const&) { return LocalReply {}; });
        port = closed.port();
    }
    auto fetched = fetch(fmt::format("http://user:pw@127.0.0.1:{}/gone", port));
    ASSERT_FALSE(fetched.outcome);
    // The password stays out of the message.
    EXPECT_EQ(fetched.outcome.error().message(), fmt::format("error sending request for url (http://127.0.0.1:{}/gone)", port));
}

TEST_F(HttpGetTest, SortsTransportFailuresBeforeAndAfterTheHead)
{
    struct Case {
        std::string response;
        std::string expected;
    };
    std::vector<Case> const cases {
        { "not an HTTP response\r\n\r\n", "error sending request" },
        { "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nshort", "request or response body error" },
        { "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", "request or response body error" },
    };
    for (auto const& c : cases) {
        LoopbackListener listener;
        std::thread peer([&] {
            int client = listener.accept();
            char buffer[4096];
            [[maybe_unused]] auto request = ::read(client, buffer, sizeof buffer);
            [[maybe_unused]] auto sent = ::send(client, c.response.data(), c.response.size(), MSG_NOSIGNAL);
            ::close(client);
        });
        auto url = fmt::format("http://127.0.0.1:{}/x", listener.port());
        auto fetched = fetch(url);
        peer.join();
        ASSERT_FALSE(fetched.outcome) << c.response;
        EXPECT_EQ(fetched.outcome.error().message(), c.expected + " for url (" + url + ")") << c.response;
    }
}
