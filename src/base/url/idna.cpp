/*
 * Converts a percent-decoded domain to ASCII. Domains that are plain ASCII with no label starting
 * "xn--" are only lower-cased. Others go through one shared ICU UTS 46 converter, whose error
 * flags are filtered by ignored_errors. Both paths then refuse an empty result or any forbidden
 * domain byte.
 */
#include "base/url/idna.hpp"

#include <algorithm>
#include <unicode/uidna.h>

namespace quillforge::url {

namespace {

constexpr std::string_view invalid_idn = "invalid international domain name";

UIDNA const* uts46()
{
    // Transitional processing off, bidi and joiner rules on, STD3 rules off; the instance is immutable and is shared
    // by every thread.
    static UIDNA const* const instance = [] {
        // A function-local static is initialised once, even when the first calls come from several
        // threads.
        UErrorCode status = U_ZERO_ERROR;
        auto* idna = uidna_openUTS46(
            UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ | UIDNA_NONTRANSITIONAL_TO_ASCII | UIDNA_NONTRANSITIONAL_TO_UNICODE,
            &status);
        if (U_FAILURE(status))
            fatal("cannot open the IDNA converter");
        return idna;
    }();
    return instance;
}

// The URL standard turns off CheckHyphens and VerifyDnsLength; ICU reports those findings anyway.
constexpr std::uint32_t ignored_errors = UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG
    | UIDNA_ERROR_DOMAIN_NAME_TOO_LONG | UIDNA_ERROR_LEADING_HYPHEN | UIDNA_ERROR_TRAILING_HYPHEN
    | UIDNA_ERROR_HYPHEN_3_4;

bool is_forbidden_domain_byte(unsigned char c)
{
    // Refuses controls, space, DEL and the listed punctuation, including a '%' left after
    // percent-decoding.
    return c <= 0x20 || c == 0x7f || std::string_view("#%/:<>?@[\\]^|").find(static_cast<char>(c)) != std::string_view::npos;
}

bool needs_uts46(std::string_view domain)
{
    if (std::ranges::any_of(domain, [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        return true;
    std::size_t start = 0;
    while (start <= domain.size()) {
        // When no dot follows, find returns npos and substr takes the rest; start then passes the
        // end and the loop stops. An empty domain is a single empty label.
        auto label = domain.substr(start, domain.find('.', start) - start);
        // OR-ing 0x20 folds upper-case letters, so "XN--" matches as well.
        if (label.size() >= 4 && (label[0] | 0x20) == 'x' && (label[1] | 0x20) == 'n' && label[2] == '-' && label[3] == '-')
            return true;
        start += label.size() + 1;
    }
    return false;
}

Result<std::string> uts46_to_ascii(std::string_view domain)
{
    // Sized at twice the input plus slack. If ICU still reports overflow, it returns the needed
    // length; the buffer is resized and the call is made once more.
    std::string out(domain.size() * 2 + 64, '\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode status = U_ZERO_ERROR;
        UIDNAInfo info = UIDNA_INFO_INITIALIZER;
        auto length = uidna_nameToASCII_UTF8(uts46(), domain.data(), static_cast<int32_t>(domain.size()), out.data(),
            static_cast<int32_t>(out.size()), &info, &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            out.resize(static_cast<std::size_t>(length));
            continue;
        }
        // Hyphen placement, empty labels and length limits are tolerated through ignored_errors;
        // any other flag fails.
        if (U_FAILURE(status) || (info.errors & ~ignored_errors) != 0)
            return fail(std::string(invalid_idn));
        out.resize(static_cast<std::size_t>(length));
        return out;
    }
    // Reached only when the second attempt overflows too.
    return fail(std::string(invalid_idn));
}

}

Result<std::string> domain_to_ascii(std::string_view domain)
{
    std::string ascii;
    if (needs_uts46(domain)) {
        ascii = TRY(uts46_to_ascii(domain));
    } else {
        // Plain ASCII without punycode labels: UTS 46 would only lower-case it.
        ascii.assign(domain);
        std::ranges::transform(ascii, ascii.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
    }
    // An empty input, or one that ICU maps to nothing, fails here.
    if (ascii.empty())
        return fail(std::string(invalid_idn));
    if (std::ranges::any_of(ascii, [](char c) { return is_forbidden_domain_byte(static_cast<unsigned char>(c)); }))
        return fail("invalid domain character");
    return ascii;
}

}
