// Checks an update feed as the program would and installs what it offers into a file of your choice, so a
// publisher can try a release before users get it:
//   try-update FEED-URL PUBLIC-KEY-FILE TARGET-FILE [--roots PEM-FILE] [--current VERSION]
// Without --roots the server must have a certificate from the built-in roots. Exit 0 when installed or when no
// update is offered, 1 on a failure, 2 for bad usage.

#include "base/http/root_certificates.hpp"
#include "base/semver.hpp"
#include "shell/updater/updater.hpp"

#include <fstream>
#include <iostream>
#include <iterator>
#include <sodium.h>

using namespace quillforge;

namespace {

std::optional<std::string> read_whole(char const* path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string base64(std::string const& bytes)
{
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), reinterpret_cast<unsigned char const*>(bytes.data()), bytes.size(),
        sodium_base64_VARIANT_ORIGINAL);
    text.pop_back();
    return text;
}

int usage()
{
    std::cerr << "usage: try-update FEED-URL PUBLIC-KEY-FILE TARGET-FILE [--roots PEM-FILE] [--current VERSION]\n";
    return 2;
}

}

int main(int argc, char** argv)
{
    if (argc < 4 || argc % 2 != 0)
        return usage();
    std::optional<std::string> roots = std::string(http::builtin_root_certificates());
    std::string current = QF_VERSION;
    for (int i = 4; i + 1 < argc; i += 2) {
        std::string option = argv[i];
        if (option == "--roots")
            roots = read_whole(argv[i + 1]);
        else if (option == "--current")
            current = argv[i + 1];
        else
            return usage();
        if (!roots) {
            std::cerr << "try-update: cannot read " << argv[i + 1] << '\n';
            return 2;
        }
    }
    auto key_file = read_whole(argv[2]);
    auto version = parse_semver(current);
    if (!key_file || !version) {
        std::cerr << "try-update: cannot read the public key file or the version\n";
        return 2;
    }
    auto settings
        = updater::read_updater_settings(Json { { "endpoints", { argv[1] } }, { "pubkey", base64(*key_file) } });
    if (!settings) {
        std::cerr << "try-update: " << settings.error().message << '\n';
        return 2;
    }

    updater::Updater updater(std::move(*settings), std::move(*version), argv[3], std::move(*roots));
    auto found = updater.check();
    if (!found) {
        std::cout << "check failed: " << found.error().message << '\n';
        return 1;
    }
    std::cout << "check: " << to_json_text(*found) << '\n';
    if (found->is_null())
        return 0;

    std::uint64_t pieces = 0;
    std::uint64_t bytes = 0;
    auto installed = updater.download_and_install(found->at("handle").get<std::uint64_t>(), [&](Json const& message) {
        if (message.at("event") == "Progress") {
            ++pieces;
            bytes += message.at("data").at("chunkLength").get<std::uint64_t>();
            return;
        }
        if (message.at("event") == "Finished")
            std::cout << "progress: " << pieces << " Progress events, " << bytes << " bytes\n";
        std::cout << "event: " << to_json_text(message) << '\n';
    });
    if (!installed) {
        std::cout << "install failed: " << installed.error().message << '\n';
        return 1;
    }
    std::cout << "installed into " << argv[3] << '\n';
    return 0;
}
