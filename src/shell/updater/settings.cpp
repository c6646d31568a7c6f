/*
 * Turns the updater's JSON object into UpdaterSettings: a non-empty array of endpoint strings,
 * kept in order, and a pubkey string parsed as a minisign public key. It fails on the first
 * missing or mistyped piece.
 */
#include "shell/updater/settings.hpp"

namespace quillforge::updater {

Result<UpdaterSettings> read_updater_settings(Json const& object)
{
    auto endpoints = object.find("endpoints");
    if (endpoints == object.end() || !endpoints->is_array() || endpoints->empty())
        return fail("the updater settings have no endpoints");
    UpdaterSettings settings;
    for (auto const& endpoint : *endpoints) {
        if (!endpoint.is_string())
            return fail("the updater endpoint " + endpoint.dump() + " is not a text");
        settings.endpoints.push_back(endpoint.get<std::string>());
    }
    auto pubkey = object.find("pubkey");
    if (pubkey == object.end() || !pubkey->is_string())
        return fail("the updater settings have no pubkey");
    // A key that does not parse fails the whole read.
    auto key = TRY(parse_minisign_public_key(pubkey->get<std::string>()));
    settings.public_key = key;
    return settings;
}

}
