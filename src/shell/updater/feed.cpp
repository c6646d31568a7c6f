/*
 * Turns the update feed's JSON text into a Feed, checking its version, notes and publication date,
 * and later picks one platform's package URL and signature from the stored JSON. parse_feed has to
 * succeed first, because feed_package reads only the raw object it kept.
 */
#include "shell/updater/feed.hpp"

#include "base/nesting_limit.hpp"
#include "shell/updater/rfc3339.hpp"

#include <fmt/format.h>

namespace quillforge::updater {

namespace {

// A member that may be absent or null, else must be a text.
Result<std::optional<std::string>> optional_text(Json const& object, char const* key)
{
    // An absent member and a null one both mean no value: "notes": null gives nullopt, while
    // "notes": 3 is an error.
    auto member = object.find(key);
    if (member == object.end() || member->is_null())
        return std::nullopt;
    if (!member->is_string())
        return fail(fmt::format("the update feed's {} must be a text", key));
    return member->get<std::string>();
}

}

Result<Feed> parse_feed(std::string_view text)
{
    // The entry is kept and handed to the page whole, and copying or writing JSON recurses: a server's deeply
    // nested answer would otherwise end the program.
    if (json_nesting_depth(text) > max_nesting_depth)
        return fail(fmt::format("the update feed is nested deeper than {} levels", max_nesting_depth));
    auto json = parse_json(text);
    if (!json)
        return fail("the update feed is not valid JSON");
    if (!json->is_object())
        return fail("the update feed is not a JSON object");

    // Read through the optional reader so that a wrong type gets its own message; absence is then
    // rejected here.
    auto version_text = TRY(optional_text(*json, "version"));
    if (!version_text)
        return fail("the update feed has no version");
    auto version = parse_semver(*version_text);
    if (!version)
        return fail(fmt::format("the update feed's version \"{}\" is not a semantic version", *version_text));

    auto notes = TRY(optional_text(*json, "notes"));
    auto pub_date = TRY(optional_text(*json, "pub_date"));
    if (pub_date && !is_rfc3339_date_time(*pub_date))
        return fail(fmt::format("the update feed's pub_date \"{}\" is not an RFC 3339 date and time", *pub_date));

    // The parsed JSON is moved into raw, so later package lookups and the page see the feed
    // exactly as received.
    return Feed { std::move(*version), std::move(notes), std::move(pub_date), std::move(*json) };
}

Result<FeedPackage> feed_package(Feed const& feed, std::string_view target)
{
    auto platforms = feed.raw.find("platforms");
    // A missing or non-object platforms member fails only here, never in parse_feed.
    if (platforms == feed.raw.end() || !platforms->is_object())
        return fail("the update feed has no platforms");
    auto entry = platforms->find(std::string(target));
    if (entry == platforms->end())
        return fail(fmt::format("the update feed has no package for the platform {}", target));
    FeedPackage package;
    // Both members are required texts, and the first one missing names itself in the error, for
    // example "...has no signature".
    for (auto [key, out] : { std::pair { "url", &package.url }, std::pair { "signature", &package.signature } }) {
        auto member = entry->find(key);
        if (member == entry->end() || !member->is_string())
            return fail(fmt::format("the update feed's package for the platform {} has no {}", target, key));
        *out = member->get<std::string>();
    }
    return package;
}

}
