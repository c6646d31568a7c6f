#pragma once

#include "base/error.hpp"
#include "library/records.hpp"
#include "lib/command_context.hpp"
#include "shell/invoke.hpp"

#include <optional>
#include <string>

namespace quillforge {

// One call of a command while its body runs: the request and the context.
struct CommandCall {
    InvokeRequest request;
    CommandContext& context;

    void resolve_json(std::string json_text) { request.responder.resolve_json(std::move(json_text)); }
    void reject(Error error) { request.responder.reject(std::move(error.message)); }
};

// The answers of command bodies; a failure's text reaches the page unchanged.
void respond_unit(CommandCall& call, Result<void> result);
void respond_optional_string(CommandCall& call, Result<std::optional<std::string>> text);
void respond_group(CommandCall& call, Result<Group> group);
void respond_template(CommandCall& call, Result<Template> tmpl, MapForm maps = MapForm::Objects);
void respond_instance(CommandCall& call, Result<Instance> instance, MapForm maps = MapForm::Objects);
void respond_parsed_template(CommandCall& call, Result<ParsedTemplate> parsed, MapForm maps = MapForm::Objects);
void respond_save_outcome(CommandCall& call, Result<SaveOutcome> outcome);
void respond_access_check(CommandCall& call, AccessCheckResult const& result);

}
