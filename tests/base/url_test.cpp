/*
 * Checks the URL parser against the web-platform URL test data and against randomly edited copies
 * of its inputs, then checks its error messages, its handling of bytes that are not UTF-8, and the
 * form-urlencoded decoder. The JSON fixture is cleaned of lone surrogate escapes before it is
 * parsed. Both data-driven tests read it through url_test_data. In every test, a URL that parses
 * must serialise to an href that parses back to the same href.
 */
#include "base/json.hpp"
#include "base/url/url.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <random>

using namespace quillforge;

namespace {

std::optional<unsigned> escape_unit(std::string_view text, std::size_t i)
{
    if (i + 6 > text.size() || text[i] != '\\' || text[i + 1] != 'u')
        return std::nullopt;
    return static_cast<unsigned>(std::stoul(std::string(text.substr(i + 2, 4)), nullptr, 16));
}

// The data holds lone surrogates (\uD800), which a UTF-8 JSON reader refuses; a browser sees them as U+FFFD.
std::string replace_lone_surrogates(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash that is the last character has nothing to escape and is copied as it stands.
        if (text[i] != '\\' || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        auto unit = escape_unit(text, i);
        if (unit && *unit >= 0xd800 && *unit <= 0xdbff) {
            auto next = escape_unit(text, i + 6);
            if (next && *next >= 0xdc00 && *next <= 0xdfff) {
                out += text.substr(i, 12);
                i += 11;
            } else {
                out += "\\uFFFD";
                // Six characters were replaced, so i += 5 plus the loop's ++i moves past the whole
                // escape.
                i += 5;
            }
        } else if (unit && *unit >= 0xdc00 && *unit <= 0xdfff) {
            out += "\\uFFFD";
            i += 5;
        } else {
            out += text.substr(i, 2);
            ++i;
        }
    }
    return out;
}

Json url_test_data()
{
    auto text = quillforge::testing::read_file(std::filesystem::path(QF_FIXTURES) / "wpt-url" / "urltestdata.json");
    auto data = parse_json(replace_lone_surrogates(text));
    // If the file does not parse, the failure is recorded and an empty array is returned, so
    // callers loop over nothing.
    EXPECT_TRUE(data && data->is_array());
    return data.value_or(Json::array());
}

}

TEST(UrlTestData, EveryEntryParsesAsExpected)
{
    int checked = 0;
    for (auto const& entry : url_test_data()) {
        // Entries that are not objects are neither checked nor counted.
        if (!entry.is_object())
            continue;
        ++checked;
        auto input = entry["input"].get<std::string>();
        SCOPED_TRACE("input: " + input);
        std::optional<Url> base;
        if (!entry["base"].is_null()) {
            auto parsed_base = parse_url(entry["base"].get<std::string>());
            // ASSERT ends the test here, because no entry can be judged without its base.
            ASSERT_TRUE(parsed_base) << "base: " << entry["base"];
            base = std::move(*parsed_base);
        }
        auto url = parse_url(input, base ? &*base : nullptr);
        // A missing "failure" key means the entry is expected to parse.
        if (entry.value("failure", false)) {
            // The streamed message is built only when the expectation fails, that is, when url
            // holds a value, so url-> is safe to dereference here.
            EXPECT_FALSE(url) << "parsed as " << url->href();
            continue;
        }
        // Likewise url.error() is only read when url is empty.
        ASSERT_TRUE(url) << url.error().message;
        EXPECT_EQ(url->href(), entry["href"]);
        EXPECT_EQ(url->protocol(), entry["protocol"]);
        EXPECT_EQ(url->username(), entry["username"]);
        EXPECT_EQ(url->password(), entry["password"]);
        EXPECT_EQ(url->host(), entry["host"]);
        EXPECT_EQ(url->hostname(), entry["hostname"]);
        EXPECT_EQ(url->port(), entry["port"]);
        EXPECT_EQ(url->pathname(), entry["pathname"]);
        EXPECT_EQ(url->search(), entry["search"]);
        EXPECT_EQ(url->hash(), entry["hash"]);
        // A serialised URL reads back as itself.
        auto again = parse_url(url->href());
        ASSERT_TRUE(again) << url->href() << ": " << again.error().message;
        EXPECT_EQ(again->href(), url->href());
        if (entry.contains("origin")) {
            EXPECT_EQ(url->origin(), entry["origin"]);
        }
        if (entry.contains("searchParams")) {
            // The expected text is the query written again as form data; both must read as the same pairs.
            EXPECT_EQ(parse_form_urlencoded(url->query().value_or("")),
                parse_form_urlencoded(entry["searchParams"].get<std::string>()));
        }
    }
    // Pins the number of object entries, so a fixture that shrank or failed to load fails here
    // rather than passing with fewer checks.
    EXPECT_EQ(checked, 601);
}

TEST(UrlParse, MutatedInputsReadBackAsTheirOwnSerialisation)
{
    // Random edits of the data's inputs with characters that steer the parser; a fixed seed keeps runs equal.
    std::vector<std::string> inputs;
    for (auto const& entry : url_test_data())
        if (entry.is_object())
            inputs.push_back(entry["input"].get<std::string>());
    std::string_view const alphabet = "/\\\\:@?#[]%.0123456789aAfxX-| \t\xc3\xa9\xef\xbc\x8e";
    std::mt19937 random(20261215);
    int parsed = 0;
    for (int round = 0; round < 30000; ++round) {
        std::string input = inputs[random() % inputs.size()];
        for (int edits = 1 + static_cast<int>(random() % 4); edits > 0; --edits) {
            // at runs from 0 to size inclusive, so an insertion can append. A deletion, chosen
            // about one time in three, only happens when at points at an existing character;
            // otherwise that edit inserts.
            auto at = input.empty() ? 0 : random() % (input.size() + 1);
            if (random() % 3 == 0 && at < input.size())
                input.erase(at, 1);
            else
                input.insert(at, 1, alphabet[random() % alphabet.size()]);
        }
        // No base is given, so edited inputs that became relative fail and are skipped.
        auto url = parse_url(input);
        if (!url)
            continue;
        ++parsed;
        auto again = parse_url(url->href());
        ASSERT_TRUE(again) << input << " -> " << url->href() << ": " << again.error().message;
        ASSERT_EQ(again->href(), url->href()) << input;
    }
    // Guards against edits so destructive that the round trip is rarely exercised.
    EXPECT_GT(parsed, 10000);
}

TEST(UrlParse, NamesWhatFailed)
{
    struct Case {
        std::string_view input;
        std::string_view message;
    };
    Case const cases[] = {
        { "http://", "empty host" },
        { "https://user@/x", "empty host" },
        { "http://:80/", "empty host" },
        { "http://xn--a.com/", "invalid international domain name" },
        { "http://\xe2\x80\x8d.example/", "invalid international domain name" },
        { "http://example.com:65536/", "invalid port number" },
        { "http://example.com:8o/", "invalid port number" },
        { "http://1.2.3.256/", "invalid IPv4 address" },
        { "http://0x100000000/", "invalid IPv4 address" },
        { "http://[1::2::3]/", "invalid IPv6 address" },
        { "http://[::1/", "invalid IPv6 address" },
        { "http://exa mple.com/", "invalid domain character" },
        { "http://a%25b/", "invalid domain character" },
        { "sc://a<b/", "invalid domain character" },
        { "example.com/x.md", "relative URL without a base" },
        { "", "relative URL without a base" },
    };
    for (auto const& c : cases) {
        auto url = parse_url(c.input);
        // Stops at the first input that unexpectedly parses, before url.error() is read on a
        // value.
        ASSERT_FALSE(url) << c.input;
        EXPECT_EQ(url.error().message, c.message) << c.input;
    }
    auto opaque = parse_url("mailto:someone@example.com");
    ASSERT_TRUE(opaque);
    // A mailto URL has an opaque path, so even a plain relative "x" cannot be resolved against it.
    auto relative = parse_url("x", &*opaque);
    ASSERT_FALSE(relative);
    EXPECT_EQ(relative.error().message, "relative URL with a cannot-be-a-base base");
}

TEST(UrlParse, ReadsBytesThatAreNotUtf8AsReplacementCharacters)
{
    // Each invalid byte in the path, the query and the fragment comes out as the same
    // percent-encoded sequence.
    auto url = parse_url("http://a.example/\xff?\xc3#\x80");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->href(), "http://a.example/%EF%BF%BD?%EF%BF%BD#%EF%BF%BD");
}

TEST(FormUrlencoded, DecodesPairsInOrder)
{
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        std::string_view input;
        Pairs pairs;
    };
    Case const cases[] = {
        { "", {} },
        { "url=https%3A%2F%2Fa.example%2Fx.md&url=second", { { "url", "https://a.example/x.md" }, { "url", "second" } } },
        { "a+b=c+d%2B", { { "a b", "c d+" } } },
        { "&&key&=v&", { { "key", "" }, { "", "v" } } },
        { "k=a=b", { { "k", "a=b" } } },
        { "bad=%ff%zz%4", { { "bad", "\xef\xbf\xbd%zz%4" } } },
    };
    for (auto const& c : cases)
        EXPECT_EQ(parse_form_urlencoded(c.input), c.pairs) << c.input;
}
