/*
 * Performs an HTTP GET on one libcurl easy handle and follows redirects itself. get configures the
 * handle once, then loops over hops; each hop sets URL, proxy and credentials and runs a transfer
 * whose header and body callbacks share one Hop through libcurl's user pointers. A redirect head
 * aborts the transfer so the loop can resolve Location against the current URL and go again. Any
 * other final head goes to the caller's on_head and the body to on_body, either of which may stop
 * the chain. One deadline spans all hops, and credentials are dropped when a redirect leaves the
 * origin.
 */
#include "base/http/http_get.hpp"

#include "base/ascii.hpp"
#include "base/http/proxy_environment.hpp"
#include "base/url/percent_encoding.hpp"

#include <charconv>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace quillforge::http {

namespace {

struct CurlCleanup {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct SlistCleanup {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

void initialise_curl()
{
    static std::once_flag once;
    // call_once runs curl_global_init once per process, even when several threads call get at the
    // same time; a failure is fatal.
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            fatal("cannot initialise libcurl");
    });
}

// What goes on the wire: no user information (it travels as a header) and no fragment.
std::string wire_url(Url const& url)
{
    std::string out = url.scheme() + "://" + url.host() + url.pathname();
    if (url.query()) {
        out += '?';
        out += *url.query();
    }
    return out;
}

bool same_origin(Url const& a, Url const& b)
{
    // Same host on another port, or over http instead of https, is another origin.
    return a.scheme() == b.scheme() && a.hostname() == b.hostname() && a.port_number() == b.port_number();
}

constexpr std::chrono::milliseconds deadline_rounding { 20 };

// Only these codes are followed; 300 or 304 reach the caller as ordinary heads.
bool is_redirect(long status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

bool equals_ignoring_case(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // Case is folded by setting bit 0x20, so 'L' (0x4C) and 'l' (0x6C) compare equal; unequal
    // lengths fail at once.
    for (std::size_t i = 0; i < a.size(); ++i)
        if ((a[i] | 0x20) != (b[i] | 0x20))
            return false;
    return true;
}

// One request of the chain (the first, or one after a redirect) as libcurl reports it.
struct Hop {
    // A reference: the Hop lives only for one loop pass in get, which outlasts its transfer.
    GetRequest const& request;
    std::string url;
    long status = 0;
    std::string reason;
    // Both are reset by each status line, so headers of a 1xx interim head do not carry into the
    // final one.
    std::optional<std::uint64_t> content_length;
    std::optional<std::string> location;
    // Set once a final, non-redirect head is reached; transport_failure uses it to tell a body
    // error from a send error.
    bool head_delivered = false;
    bool redirected = false;
    bool stopped = false;
};

void read_status_line(Hop& hop, std::string_view line)
{
    // "HTTP/1.1 404 Not Found"
    auto space = line.find(' ');
    auto rest = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
    long status = 0;
    // from_chars stops at the first non-digit: for 'HTTP/1.1 404 Not Found' status is 404 and '
    // Not Found' trims to the reason. Without a number status stays 0, end stays at rest's start,
    // and all of rest becomes the reason.
    auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), status);
    hop.status = error == std::errc() ? status : 0;
    hop.reason = std::string(trim_ascii_space(rest.substr(static_cast<std::size_t>(end - rest.data()))));
    hop.content_length.reset();
    hop.location.reset();
}

std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user)
{
    auto& hop = *static_cast<Hop*>(user);
    std::size_t length = size * count;
    // libcurl hands one header line per call, CRLF included; trimming removes it, so the blank
    // line that ends a head arrives empty.
    std::string_view line = trim_ascii_space(std::string_view(data, length));
    if (line.starts_with("HTTP/")) {
        read_status_line(hop, line);
        return length;
    }
    if (!line.empty()) {
        auto colon = line.find(':');
        // A line without a colon is ignored but still consumed by returning its full length.
        if (colon == std::string_view::npos)
            return length;
        auto name = line.substr(0, colon);
        auto value = trim_ascii_space(line.substr(colon + 1));
        if (equals_ignoring_case(name, "content-length")) {
            std::uint64_t announced = 0;
            auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), announced);
            // Only a value that is wholly a number counts; '12abc' or a number too large for
            // uint64 leaves content_length empty.
            if (error == std::errc() && end == value.data() + value.size())
                hop.content_length = announced;
        } else if (equals_ignoring_case(name, "location")) {
            hop.location = std::string(value);
        }
        return length;
    }
    // The blank line ends a head; interim (1xx) heads are followed by the real one.
    if (hop.status < 200)
        return length;
    // A redirect status without Location is delivered as a final head.
    if (is_redirect(hop.status) && hop.location) {
        // Returning short makes libcurl end this transfer; the chain goes on with a fresh request.
        hop.redirected = true;
        return 0;
    }
    hop.head_delivered = true;
    if (hop.request.on_head) {
        // url is this hop's wire URL, which after redirects differs from the request's.
        ResponseHead head { hop.status, hop.reason, hop.content_length, hop.url };
        if (hop.request.on_head(head) == Flow::Stop) {
            hop.stopped = true;
            // Returning 0 makes libcurl fail with a write error; get checks hop.stopped first, so
            // this ends as Completion::Stopped, not a Failure.
            return 0;
        }
    }
    return length;
}

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user)
{
    auto& hop = *static_cast<Hop*>(user);
    std::size_t length = size * count;
    // Without on_body the body is read and dropped, and the transfer goes on.
    if (hop.request.on_body && hop.request.on_body(std::string_view(data, length)) == Flow::Stop) {
        hop.stopped = true;
        return 0;
    }
    return length;
}

// Settings that hold for every request of the chain.
void configure(CURL* curl, GetRequest const& request, curl_slist* headers, char* error_buffer)
{
    // error_buffer lives in get's frame, so it outlasts every perform; get clears it before each
    // hop.
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error_buffer);
    // Keeps libcurl from using signals for its timeouts.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    // Redirects are followed here, not by libcurl, so that only the final head reaches the caller.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // The parser has already normalised the path; libcurl must not squash it again.
    curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L);
    // The list is owned by get and stays alive through every perform.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    // libcurl reads this option in whole seconds.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(request.connect_timeout.count()));
    // Less than one byte a second over the whole window: the transfer has stalled.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(request.stall_timeout.count()));
    // Only the given roots: the built-in bundle path of libcurl and the system's store are switched off.
    curl_blob roots { const_cast<char*>(request.root_certificates.data()), request.root_certificates.size(),
        CURL_BLOB_COPY };
    curl_easy_setopt(curl, CURLOPT_CAINFO, nullptr);
    curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
    // CURL_BLOB_COPY has libcurl copy the bytes here, so the local roots may go out of scope when
    // configure returns.
    curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &roots);
    curl_easy_setopt(curl, CURLOPT_PROXY_CAINFO, nullptr);
    curl_easy_setopt(curl, CURLOPT_PROXY_CAPATH, nullptr);
    curl_easy_setopt(curl, CURLOPT_PROXY_CAINFO_BLOB, &roots);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, on_header);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_body);
    // Basic authentication only; the name and password are set per hop.
    curl_easy_setopt(curl, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
}

struct Credentials {
    std::string username;
    std::string password;
};

void configure_hop(CURL* curl, Url const& url, Hop& hop, std::optional<Credentials> const& credentials)
{
    // hop.url is the wire form, so user information never goes into the URL; credentials are
    // passed separately.
    curl_easy_setopt(curl, CURLOPT_URL, hop.url.c_str());
    // Both callbacks get the Hop as their user pointer; it must live until perform returns.
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &hop);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &hop);
    // Looked up per hop with the current scheme, so a redirect from http to https may use another
    // proxy.
    auto proxy = proxy_from_environment(url.scheme());
    // Explicit values, so that libcurl does not read the environment by rules of its own.
    curl_easy_setopt(curl, CURLOPT_PROXY, proxy.proxy.c_str());
    curl_easy_setopt(curl, CURLOPT_NOPROXY, proxy.no_proxy.c_str());
    // nullptr clears credentials an earlier hop set, once they were dropped at an origin change.
    curl_easy_setopt(curl, CURLOPT_USERNAME, credentials ? credentials->username.c_str() : nullptr);
    curl_easy_setopt(curl, CURLOPT_PASSWORD, credentials ? credentials->password.c_str() : nullptr);
}

Failure transport_failure(CURLcode code, Hop const& hop, char const* error_buffer)
{
    // libcurl's detailed message is preferred; if it wrote nothing, the generic text of the code
    // is used.
    std::string detail = *error_buffer ? error_buffer : curl_easy_strerror(code);
    switch (code) {
    case CURLE_URL_MALFORMAT:
    case CURLE_NOT_BUILT_IN:
    case CURLE_BAD_FUNCTION_ARGUMENT:
        return { FailureKind::Builder, hop.url, detail };
    // Connect and stall timeouts count as Send; get has already turned a timeout near the deadline
    // into Deadline.
    case CURLE_OPERATION_TIMEDOUT:
        return { FailureKind::Send, hop.url, detail };
    default:
        // Any other error is a Body failure once a final head reached the caller, a Send failure
        // before.
        return { hop.head_delivered ? FailureKind::Body : FailureKind::Send, hop.url, detail };
    }
}

}

std::string Failure::message() const
{
    std::string text;
    switch (kind) {
    case FailureKind::Builder: text = "builder error"; break;
    case FailureKind::Send: text = "error sending request"; break;
    case FailureKind::Redirect: text = "error following redirect"; break;
    case FailureKind::Body: text = "request or response body error"; break;
    case FailureKind::Deadline: text = "operation timed out"; break;
    }
    // A Failure without a URL keeps just the kind's text.
    if (!url.empty())
        text += " for url (" + url + ")";
    return text;
}

std::expected<Completion, Failure> get(GetRequest const& request)
{
    initialise_curl();
    std::unique_ptr<CURL, CurlCleanup> curl(curl_easy_init());
    std::unique_ptr<curl_slist, SlistCleanup> headers(curl_slist_append(nullptr, "Accept: */*"));
    // Both deleters release the handle and the header list on every return.
    if (!curl || !headers)
        return std::unexpected(Failure { FailureKind::Builder, wire_url(request.url), "cannot make a client" });
    char error_buffer[CURL_ERROR_SIZE] = {};
    configure(curl.get(), request, headers.get(), error_buffer);

    Url current = request.url;
    std::optional<Credentials> credentials;
    if (!current.username().empty() || !current.password().empty())
        credentials = Credentials { url::percent_decode(current.username()), url::percent_decode(current.password()) };
    using Clock = std::chrono::steady_clock;
    // Fixed once before the loop, so every hop draws on the same deadline.
    auto const ends = request.deadline ? std::optional(Clock::now() + *request.deadline) : std::nullopt;
    for (int redirects = 0;;) {
        Hop hop { request, wire_url(current) };
        configure_hop(curl.get(), current, hop, credentials);
        if (ends) {
            // Each hop gets what is left of the one deadline; libcurl reads 0 as no limit, so at least 1 ms.
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*ends - Clock::now());
            // A deadline used up by earlier hops fails here, before any request is sent.
            if (left.count() <= 0)
                return std::unexpected(Failure { FailureKind::Deadline, hop.url, "deadline passed" });
            curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
        }
        // Cleared so a message left from an earlier hop is not taken for this one's.
        error_buffer[0] = '\0';
        CURLcode code = curl_easy_perform(curl.get());
        // Checked before the code, since a stop makes libcurl report a write error.
        if (hop.stopped)
            return Completion::Stopped;
        // libcurl rounds its clock to milliseconds and may give up a little before the deadline we computed.
        if (ends && code == CURLE_OPERATION_TIMEDOUT && Clock::now() + deadline_rounding >= *ends)
            return std::unexpected(Failure { FailureKind::Deadline, hop.url, "deadline passed" });
        // A redirect's aborted transfer also ends with an error code, so this branch tests
        // redirected, not the code.
        if (!hop.redirected)
            return code == CURLE_OK ? std::expected<Completion, Failure>(Completion::Finished)
                                    : std::unexpected(transport_failure(code, hop, error_buffer));
        // Location is parsed with the current URL as its base, so a relative target resolves
        // against the hop that sent it.
        auto target = parse_url(*hop.location, &current);
        if (!target)
            return std::unexpected(Failure { FailureKind::Redirect, hop.url, target.error().message });
        if (target->scheme() != "http" && target->scheme() != "https")
            return std::unexpected(Failure { FailureKind::Redirect, hop.url, "redirect to another scheme" });
        // With max_redirects 2, redirects 0 and 1 are followed and the third Location fails here,
        // after the scheme check.
        if (redirects == request.max_redirects)
            return std::unexpected(Failure { FailureKind::Redirect, wire_url(*target), "too many redirects" });
        ++redirects;
        // Credentials stay with the origin they were written for, whatever the redirect's own URL holds.
        if (!same_origin(current, *target))
            credentials.reset();
        // The same handle serves the next hop and keeps every setting from configure.
        current = std::move(*target);
    }
}

}
